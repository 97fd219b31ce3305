#pragma once
// Edge offsets of a UI rectangle, as distances in from the anchors.
#include "engine/ui/RectTransform.h"

class HvRectExtensions {
public:
    HvRectExtensions() = delete;

    static void SetLeft(engine::RectTransform* rect, float left);
    static void SetRight(engine::RectTransform* rect, float right);
    static void SetTop(engine::RectTransform* rect, float top);
    static void SetBottom(engine::RectTransform* rect, float bottom);
};

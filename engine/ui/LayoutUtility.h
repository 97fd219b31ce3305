#pragma once
// The sizes an object asks for, from the layout elements on it: on each value the
// element with the highest priority that has an opinion wins (the largest among equals).
namespace engine {

class RectTransform;

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f; // never below the minimum
    float flexible = 0.0f;
};

class LayoutUtility {
public:
    // The three at once.
    static LayoutSizes Sizes(const RectTransform* rect, int axis);
    // axis 0: width, 1: height.
    static float MinSize(const RectTransform* rect, int axis);
    // Never below the minimum.
    static float PreferredSize(const RectTransform* rect, int axis);
    static float FlexibleSize(const RectTransform* rect, int axis);
    static bool IgnoresLayout(const RectTransform* rect);
};

} // namespace engine

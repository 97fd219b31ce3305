/*
 * Moves one edge of a UI rectangle at a time, writing back the offset's other coordinate as it
 * was; a null rectangle is ignored.
 */
#include "Src/Scripts/Extensions/HvRectExtensions.h"

void HvRectExtensions::SetLeft(engine::RectTransform* rect, float left) {
    if (rect) rect->SetOffsetMin({left, rect->OffsetMin().y});
}

// The maximum offset grows outward, so an inset of 10 is stored as -10; SetTop does the same.
void HvRectExtensions::SetRight(engine::RectTransform* rect, float right) {
    if (rect) rect->SetOffsetMax({-right, rect->OffsetMax().y});
}

void HvRectExtensions::SetTop(engine::RectTransform* rect, float top) {
    if (rect) rect->SetOffsetMax({rect->OffsetMax().x, -top});
}

void HvRectExtensions::SetBottom(engine::RectTransform* rect, float bottom) {
    if (rect) rect->SetOffsetMin({rect->OffsetMin().x, bottom});
}

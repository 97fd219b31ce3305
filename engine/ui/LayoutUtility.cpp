/*
 * Works out what an object asks of layout from the elements on its node. Sizes offers the values
 * of each element that is on to one Pick per value, so the minimum and the preferred size may come
 * from different elements.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// On each value, the element with the highest priority that has an opinion wins.
struct Pick {
    float value;
    int priority = INT_MIN;
    void Offer(float v, int p) {
        // A negative value claims no priority: -1 at priority 5 followed by 30 at priority 1 gives
        // 30.
        if (v < 0.0f) return;
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
};

} // namespace

LayoutSizes LayoutUtility::Sizes(const RectTransform* rect, int axis) {
    Pick min{0.0f}, preferred{0.0f}, flexible{0.0f};
    if (!rect) return {};
    for (auto& entry : rect->Node().Elements()) {
        if (!entry.On()) continue;
        const ILayoutElement* e = entry.item;
        int p = e->LayoutPriority();
        min.Offer(axis == 0 ? e->MinWidth() : e->MinHeight(), p);
        preferred.Offer(axis == 0 ? e->PreferredWidth() : e->PreferredHeight(), p);
        flexible.Offer(axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight(), p);
    }
    // A minimum of 80 with a preferred size of 50 is returned as 80 and 80.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::MinSize(const RectTransform* rect, int axis) { return Sizes(rect, axis).min; }
float LayoutUtility::PreferredSize(const RectTransform* rect, int axis) {
    return Sizes(rect, axis).preferred;
}
float LayoutUtility::FlexibleSize(const RectTransform* rect, int axis) { return Sizes(rect, axis).flexible; }

// One ignorer that is on and says yes is enough. Unlike Sizes, this needs a non-null rect.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    for (auto& entry : rect->Node().Ignorers())
        if (entry.On() && entry.item->IgnoreLayout()) return true;
    return false;
}

} // namespace engine

#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

bool On(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->Enabled();
}

template <class F> float Value(const RectTransform* rect, F get, float fallback) {
    if (!rect) return fallback;
    float best = fallback;
    int priority = INT_MIN;
    for (auto& c : rect->GetGameObject()->Components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !On(c.get())) continue;
        float v = get(e);
        if (v < 0.0f) continue;
        int p = e->LayoutPriority();
        if (p > priority) {
            priority = p;
            best = v;
        } else if (p == priority) {
            best = std::max(best, v);
        }
    }
    return best;
}

} // namespace

float LayoutUtility::MinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Value(
                           rect, [](const ILayoutElement* e) { return e->MinWidth(); }, 0.0f)
                     : Value(
                           rect, [](const ILayoutElement* e) { return e->MinHeight(); }, 0.0f);
}

float LayoutUtility::PreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0
                          ? Value(
                                rect, [](const ILayoutElement* e) { return e->PreferredWidth(); }, 0.0f)
                          : Value(
                                rect, [](const ILayoutElement* e) { return e->PreferredHeight(); }, 0.0f);
    return std::max(MinSize(rect, axis), preferred);
}

float LayoutUtility::FlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Value(
                           rect, [](const ILayoutElement* e) { return e->FlexibleWidth(); }, 0.0f)
                     : Value(
                           rect, [](const ILayoutElement* e) { return e->FlexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    for (auto& c : rect->GetGameObject()->Components())
        if (auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get()); i && On(c.get()) && i->IgnoreLayout())
            return true;
    return false;
}

} // namespace engine

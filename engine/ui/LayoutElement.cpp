/*
 * Publishes the layout overrides as named properties and passes size, priority and ignore changes
 * on to the canvas as a request for new layout. The size setters take width and height as a pair,
 * so a property for one axis hands back the other axis's current value.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
using E = LayoutElement;
// Writing 50 to minWidth on an element with minimums (-1, 20) calls SetMinSize(50, 20).
const auto reg =
    Reflect<E>("LayoutElement")
        .Base<Behaviour>()
        .Property("ignoreLayout", &E::IgnoreLayout, &E::SetIgnoreLayout)
        .Property("minWidth", &E::MinWidth, [](E& e, float v) { e.SetMinSize(v, e.MinHeight()); })
        .Property("minHeight", &E::MinHeight, [](E& e, float v) { e.SetMinSize(e.MinWidth(), v); })
        .Property("preferredWidth", &E::PreferredWidth,
                  [](E& e, float v) { e.SetPreferredSize(v, e.PreferredHeight()); })
        .Property("preferredHeight", &E::PreferredHeight,
                  [](E& e, float v) { e.SetPreferredSize(e.PreferredWidth(), v); })
        .Property("flexibleWidth", &E::FlexibleWidth,
                  [](E& e, float v) { e.SetFlexibleSize(v, e.FlexibleHeight()); })
        .Property("flexibleHeight", &E::FlexibleHeight,
                  [](E& e, float v) { e.SetFlexibleSize(e.FlexibleWidth(), v); })
        .Property("layoutPriority", &E::LayoutPriority, &E::SetLayoutPriority);
} // namespace

void LayoutElement::Relayout() { Canvas::MarkLayoutDirty(GetGameObject()); }

} // namespace engine

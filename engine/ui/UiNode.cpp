/*
 * Keeps ready-made lists of an object's UI components and of its children's rect transforms, so
 * tree walks need not cast every component on each visit. Update goes from the cheapest test to
 * the dearest: the pass number, then the structure version, then the ids one by one. It then
 * rebuilds just the component list or the child list, whichever differs. The pass number and depth
 * are shared by all nodes, while the remembered ids belong to each one.
 */
#include "engine/ui/UiNode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiNode::Update(const GameObject* object) {
    // Outside a pass the depth is 0 and each call looks again; inside one, a second call with the
    // same pass number stops here.
    if (_depth > 0 && _checkedIn == _pass) return;
    _checkedIn = _pass;
    // Neither list changed since the last look; a child without a rect transform may have
    // got one, which only its own list shows.
    const uint64_t structure = object->StructureVersion();
    if (structure == _seenStructure && !_plainChildren) return;
    _seenStructure = structure;
    const auto& components = object->Components();
    // Sizes first, then ids in order, so a mere reordering also rebuilds the list.
    bool same = components.size() == _seenComponents.size();
    for (size_t i = 0; same && i < components.size(); ++i)
        same = components[i]->Id() == _seenComponents[i];
    if (!same) FindComponents(object);

    // A child without a rect transform yet may get one later.
    same = !_plainChildren && object->ChildCount() == _seenChildren.size();
    for (size_t i = 0; same && i < _seenChildren.size(); ++i)
        same = object->Child(i)->Id() == _seenChildren[i];
    if (!same) FindChildren(object);
}

void UiNode::FindComponents(const GameObject* object) {
    _seenComponents.clear();
    _elements.clear();
    _controllers.clear();
    _ignorers.clear();
    _graphics.clear();
    _mask = nullptr;
    for (auto& c : object->Components()) {
        Component* raw = c.get();
        _seenComponents.push_back(raw->Id());
        auto* b = dynamic_cast<const Behaviour*>(raw);
        if (auto* e = dynamic_cast<ILayoutElement*>(raw)) _elements.push_back({e, b});
        if (auto* l = dynamic_cast<ILayoutController*>(raw)) _controllers.push_back({l, b});
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(raw)) _ignorers.push_back({i, b});
        if (auto* g = dynamic_cast<Graphic*>(raw)) _graphics.push_back(g);
        // One component can enter several lists, but of several masks the first in component order
        // wins.
        if (auto* m = dynamic_cast<Mask*>(raw); m && !_mask) _mask = m;
    }
}

void UiNode::FindChildren(const GameObject* object) {
    _seenChildren.clear();
    _children.clear();
    _plainChildren = false;
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        const GameObject* child = object->Child(i);
        _seenChildren.push_back(child->Id());
        if (RectTransform* rt = RectTransform::Find(child))
            _children.emplace_back(rt);
        else
            _plainChildren = true;
    }
}

} // namespace engine

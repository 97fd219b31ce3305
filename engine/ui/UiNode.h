#pragma once
// The UI components of one object and the rect transforms of its children, looked up
// once and again only when the object's components or children change: what the
// layout, hit-test and draw passes visit every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class Mask;
class RectTransform;

class UiNode {
public:
    template <class T> struct Entry {
        T* item;
        const Behaviour* behaviour; // null for a plain component, which is always on
        bool On() const { return !behaviour || behaviour->Enabled(); }
    };

    // Looks again at what changed since the last call; inside a pass, only once.
    void Update(const GameObject* object);

    // While one lives (a layout, hit-test or drawing pass over a tree), each node looks
    // at its object once: components and children that callbacks add during the pass
    // count from the next one.
    class Pass {
    public:
        Pass() {
            if (_depth++ == 0) ++_pass;
        }
        ~Pass() { --_depth; }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    const std::vector<Entry<ILayoutElement>>& Elements() const { return _elements; }
    const std::vector<Entry<ILayoutController>>& Controllers() const { return _controllers; }
    const std::vector<Entry<ILayoutIgnorer>>& Ignorers() const { return _ignorers; }
    const std::vector<Graphic*>& Graphics() const { return _graphics; }
    Mask* GetMask() const { return _mask; }
    // The children that have a rect transform, in order; a destroyed one reads as null.
    const std::vector<Ref<RectTransform>>& Children() const { return _children; }

private:
    void FindComponents(const GameObject* object);
    void FindChildren(const GameObject* object);

    static inline uint64_t _pass = 1;
    static inline int _depth = 0;
    uint64_t _checkedIn = 0;
    uint64_t _seenStructure = ~0ull;
    std::vector<ObjectId> _seenComponents;
    std::vector<ObjectId> _seenChildren;
    std::vector<Entry<ILayoutElement>> _elements;
    std::vector<Entry<ILayoutController>> _controllers;
    std::vector<Entry<ILayoutIgnorer>> _ignorers;
    std::vector<Graphic*> _graphics;
    Mask* _mask = nullptr;
    std::vector<Ref<RectTransform>> _children;
    bool _plainChildren = false;
};

} // namespace engine

#pragma once
// Marks on registered fields and classes for the authoring tools' inspector (when to show
// a field, read-only, which chooser edits it). The running game never reads them.
#include <memory>
#include <vector>

namespace engine {

class PropertyAttribute {
public:
    virtual ~PropertyAttribute() = default;
};

using PropertyAttributes = std::vector<std::shared_ptr<const PropertyAttribute>>;

// The first mark of type A in `marks`, or null.
template <class A> const A* FindAttribute(const PropertyAttributes& marks) {
    for (const auto& m : marks)
        if (auto* a = dynamic_cast<const A*>(m.get())) return a;
    return nullptr;
}

} // namespace engine

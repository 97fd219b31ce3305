#pragma once
// What a field writer needs: the root that references are written relative to.
#include "engine/core/Json.h"
#include "engine/core/Object.h"

#include <typeindex>

namespace engine {

class GameObject;
struct ClassInfo;

class WriteContext {
public:
    // root: references below it are written as "#Path[:Type]"; others (and all, when
    // null) as null.
    explicit WriteContext(const GameObject* root = nullptr) : _root(root) {}

    Json Reference(const Object* target) const;
    Json WriteFields(const ClassInfo& info, const void* self);
    Json WriteRecord(std::type_index type, const void* record);

private:
    const GameObject* _root;
};

} // namespace engine

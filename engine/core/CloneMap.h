#pragma once
// Originals to copies while a tree is cloned: references into the cloned tree are rebound
// to the copy, references outside it are kept.
#include "engine/core/Object.h"

#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace engine {

struct ClassInfo;

class CloneMap {
public:
    void Reserve(size_t count) { _map.reserve(count); }
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    // The copy of `original`, or null when it was not cloned.
    Object* Find(const Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? nullptr : it->second;
    }

    template <class T> T* Remap(T* original) const {
        if (!original) return nullptr;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = original;
        else
            object = dynamic_cast<const Object*>(original);
        Object* copy = Find(object);
        return copy ? dynamic_cast<T*>(copy) : original;
    }

    // Registry-backed copying shared by the codecs: every serialised field, bases first.
    void CopyFields(const ClassInfo& info, void* self, const void* source) const;
    void CopyRecord(std::type_index type, void* record, const void* source) const;

private:
    std::unordered_map<const Object*, Object*> _map;
};

} // namespace engine

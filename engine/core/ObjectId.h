#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Index plus generation: a stale id is detected, never dereferenced. Index 0 is null.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object;

// The table behind every Ref. Main thread only.
class ObjectTable {
public:
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    static Object* Resolve(ObjectId id);
    static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
    static size_t LiveCount();
};

} // namespace engine

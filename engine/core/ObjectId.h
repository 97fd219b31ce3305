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
    // Inline: every Ref read comes through here, many times a frame.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= _size) return nullptr;
        const Slot& s = _slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
    static size_t LiveCount();

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

private:
    // A view of the table's slots, renewed whenever the table grows. Zero until the first
    // object exists, so an id read before that resolves to null.
    static inline const Slot* _slots = nullptr;
    static inline size_t _size = 0;
};

} // namespace engine

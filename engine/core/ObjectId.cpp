/*
 * Keeps the slots that turn ids into live object pointers. Add reuses a freed slot or grows the
 * table, and Remove empties the slot and raises its generation so older ids stop matching. Resolve
 * reads the same slots through the view that Add renews.
 */
#include "engine/core/ObjectId.h"

#include <vector>

namespace engine {

namespace {

using Slot = ObjectTable::Slot;

struct Table {
    // Starts with one empty slot, so no object is ever given the null index 0.
    std::vector<Slot> slots{1};
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Never destroyed: objects still alive at process exit (other statics, std::exit) must
// find the table when they go.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

} // namespace

ObjectId ObjectTable::Add(Object* object) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Growing may move the storage, and Resolve would then read freed memory through the old
        // view.
        _slots = t.slots.data();
        _size = t.slots.size();
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation || !s.object) return;
    s.object = nullptr;
    // After id {5, 1} is removed, the next object in slot 5 gets {5, 2}.
    ++s.generation;
    t.free.push_back(id.index);
    --t.live;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

} // namespace engine

/*
 * Holds the registered recognisers in one list and passes them the frame's pointers. Entries whose
 * owner has died are ignored by lookups and erased on the next Count or Update.
 */
#include "engine/input/Gestures.h"

#include "engine/core/Object.h"
#include "engine/input/PanGesture.h"

#include <algorithm>

namespace engine {

namespace {

struct Entry {
    PanGesture* recogniser;
    bool owned;
    ObjectId owner;
};

std::vector<Entry>& List() {
    static std::vector<Entry> list;
    return list;
}

// An entry added without an owner stays until it is removed.
bool Alive(const Entry& e) { return !e.owned || ObjectTable::IsAlive(e.owner); }

} // namespace

void Gestures::Add(PanGesture* recogniser, const Object* owner) {
    // A recogniser is listed once, but an entry with a dead owner does not count, so it can be
    // added again under a new one.
    if (!recogniser || Contains(recogniser)) return;
    List().push_back({recogniser, owner != nullptr, owner ? owner->Id() : ObjectId{}});
}

void Gestures::Remove(PanGesture* recogniser) {
    std::erase_if(List(), [recogniser](const Entry& e) { return e.recogniser == recogniser; });
}

bool Gestures::Contains(const PanGesture* recogniser) {
    return std::any_of(List().begin(), List().end(),
                       [recogniser](const Entry& e) { return e.recogniser == recogniser && Alive(e); });
}

size_t Gestures::Count() {
    std::erase_if(List(), [](const Entry& e) { return !Alive(e); });
    return List().size();
}

void Gestures::Update(const std::vector<Pointer>& pointers) {
    std::erase_if(List(), [](const Entry& e) { return !Alive(e); });
    // A handler may add, remove or destroy recognisers: walk a copy, re-checking each.
    std::vector<PanGesture*> snapshot;
    for (auto& e : List())
        snapshot.push_back(e.recogniser);
    // Contains compares addresses without touching the recogniser, so one destroyed by an earlier
    // handler is skipped. One added by a handler waits for the next Update.
    for (PanGesture* g : snapshot)
        if (Contains(g)) g->Process(pointers);
}

} // namespace engine

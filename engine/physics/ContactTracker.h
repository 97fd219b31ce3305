#pragma once
// Turns the pairs seen touching in each physics step into enter, stay and exit events.
// Colliders are named by the sequence number they got when they entered the world, so a
// collider that leaves and comes back starts new pairs.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ContactTracker {
public:
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        uint64_t a = 0, b = 0; // a < b
        bool operator==(const Key&) const = default;
        auto operator<=>(const Key&) const = default;
    };
    // Sides of a pair: 1 for the collider with the lower number, 2 for the other.
    struct Change {
        Key key;
        bool trigger = false;
        Phase phase = Phase::Enter;
        uint8_t sides = 0; // on exit: the sides that had their enter
    };

    static Key MakeKey(uint64_t x, uint64_t y) { return x < y ? Key{x, y} : Key{y, x}; }

    // One step: report every touching pair (repeats are merged), then End gives the changes
    // in key order. The list is the tracker's own and holds until the next End.
    void Observe(uint64_t x, uint64_t y, bool trigger);
    const std::vector<Change>& End();

    bool Contains(const Key& key) const;
    // False when the pair is gone; else `announced` gets the sides whose enter has reached
    // the callbacks (only they are owed stays and an exit).
    bool Lookup(const Key& key, uint8_t& announced) const;
    void MarkAnnounced(const Key& key, uint8_t side);
    // The side stopped listening: it is owed nothing more, and a new listener starts afresh.
    void ClearAnnounced(const Key& key, uint8_t side);
    // Forgets every pair of `seq` and returns the exits owed to the other sides.
    std::vector<Change> Remove(uint64_t seq);
    void Clear();
    size_t Size() const { return _pairs.size(); }

private:
    struct Pair {
        Key key;
        bool trigger = false;
        uint8_t announced = 0;
    };
    Pair* FindPair(const Key& key);
    // The buffers are kept from step to step, so a steady scene allocates nothing here.
    std::vector<Pair> _pairs;    // sorted by key
    std::vector<Pair> _observed; // this step, unsorted
    std::vector<Pair> _next;
    std::vector<Change> _changes;
};

} // namespace engine

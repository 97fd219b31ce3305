/*
 * Keeps the set of touching collider pairs from one physics step to the next and works out what
 * changed. During a step the world calls Observe for the pairs it finds, then End once, which
 * merges them with the sorted set from the step before. The caller then sets or clears each side's
 * announced bit, and those bits decide who is owed an exit when a pair ends or a collider is
 * removed.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

void ContactTracker::Observe(uint64_t x, uint64_t y, bool trigger) {
    _observed.push_back({MakeKey(x, y), trigger, 0});
}

const std::vector<ContactTracker::Change>& ContactTracker::End() {
    auto less = [](const Pair& l, const Pair& r) { return l.key < r.key; };
    std::sort(_observed.begin(), _observed.end(), less);
    _observed.erase(std::unique(_observed.begin(), _observed.end(),
                                [](const Pair& l, const Pair& r) { return l.key == r.key; }),
                    _observed.end());
    std::vector<Change>& changes = _changes;
    std::vector<Pair>& next = _next;
    changes.clear();
    next.clear();
    size_t i = 0, j = 0;
    // Both lists are sorted by key, so one walk comparing their heads is enough. With old pairs
    // (1,2), (1,4) and observed (1,4), (2,3), it gives an exit for (1,2) if announced, a stay for
    // (1,4) and an enter for (2,3).
    while (i < _pairs.size() || j < _observed.size()) {
        if (j == _observed.size() || (i < _pairs.size() && _pairs[i].key < _observed[j].key)) {
            if (_pairs[i].announced)
                changes.push_back({_pairs[i].key, _pairs[i].trigger, Phase::Exit, _pairs[i].announced});
            ++i;
        } else if (i == _pairs.size() || _observed[j].key < _pairs[i].key) {
            next.push_back(_observed[j]);
            changes.push_back({_observed[j].key, _observed[j].trigger, Phase::Enter, 0});
            ++j;
        } else {
            // The old entry is carried over, since the observed one has no announced bits and the
            // listener would get a second enter.
            next.push_back(_pairs[i]);
            changes.push_back({_pairs[i].key, _pairs[i].trigger, Phase::Stay, 0});
            ++i;
            ++j;
        }
    }
    _pairs.swap(next);
    _observed.clear();
    return changes;
}

ContactTracker::Pair* ContactTracker::FindPair(const Key& key) {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key,
                               [](const Pair& p, const Key& k) { return p.key < k; });
    return it != _pairs.end() && it->key == key ? &*it : nullptr;
}

bool ContactTracker::Contains(const Key& key) const {
    return const_cast<ContactTracker*>(this)->FindPair(key);
}

bool ContactTracker::Lookup(const Key& key, uint8_t& announced) const {
    const Pair* p = const_cast<ContactTracker*>(this)->FindPair(key);
    if (!p) return false;
    announced = p->announced;
    return true;
}

void ContactTracker::MarkAnnounced(const Key& key, uint8_t side) {
    if (Pair* p = FindPair(key)) p->announced |= side;
}

void ContactTracker::ClearAnnounced(const Key& key, uint8_t side) {
    if (Pair* p = FindPair(key)) p->announced &= static_cast<uint8_t>(~side);
}

std::vector<ContactTracker::Change> ContactTracker::Remove(uint64_t seq) {
    std::vector<Change> owed;
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.key.a != seq && p.key.b != seq) return false;
        // For seq 5 in pair (3,5) the remaining side is the lower one, so bit 1 decides.
        uint8_t other = p.key.a == seq ? 2 : 1;
        if (p.announced & other) owed.push_back({p.key, p.trigger, Phase::Exit, other});
        return true;
    });
    std::erase_if(_observed, [&](const Pair& p) { return p.key.a == seq || p.key.b == seq; });
    return owed;
}

void ContactTracker::Clear() {
    _pairs.clear();
    _observed.clear();
    _next.clear();
}

} // namespace engine

/*
 * Plays children laid out on one timeline by turning the sequence's linear progress into seconds
 * and moving each child to its local time. Place keeps the entries sorted and stretches the
 * duration to fit them. Apply closes the old cycle before it enters a new one and leaves the
 * stepping to RenderSpan, whose direction follows from the last rendered time and the new one.
 */
#include "engine/animation/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

SequenceTween::SequenceTween() {
    // The children's own eases shape the motion; a sequence runs its timeline evenly.
    ease = Ease::Linear;
}

void SequenceTween::Place(std::unique_ptr<TweenCore> child, double start) {
    if (child->loops < 0) child->loops = 1; // an endless child would never let the rest play
    child->nested = true;
    double end = start + child->Total();
    _lastStart = start;
    // upper_bound puts a child after those with the same start, so joined tweens step in the order
    // they were added.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), start,
                               [](double s, const Entry& e) { return s < e.start; });
    Entry entry;
    entry.tween = std::move(child);
    entry.start = start;
    _entries.insert(at, std::move(entry));
    _cursor = std::max(_cursor, end);
    duration = static_cast<float>(std::max<double>(duration, end));
}

void SequenceTween::ExtendTo(double end) {
    _cursor = std::max(_cursor, end);
    duration = static_cast<float>(std::max<double>(duration, end));
}

bool SequenceTween::TargetLost() const {
    if (TweenCore::TargetLost()) return true;
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return e.tween->TargetLost(); });
}

void SequenceTween::ForEachChild(const std::function<void(TweenCore&)>& visit) {
    for (auto& e : _entries)
        visit(*e.tween);
}

void SequenceTween::Apply(const TweenProgress& p) {
    double s = static_cast<double>(p.linear) * duration;
    if (!_rendered) {
        _rendered = true;
        _lastCycle = p.cycle;
        _last = 0.0;
    } else if (p.cycle != _lastCycle) {
        // Close the cycle that ended, then restart it or, on a yoyo, turn round.
        bool backwards = loopType == LoopType::Yoyo && (_lastCycle % 2) == 1;
        // Odd cycles of a yoyo run backwards and close at 0, the others at the full duration.
        double end = backwards ? 0.0 : duration;
        RenderSpan(_last, end);
        _last = end;
        if (loopType != LoopType::Yoyo) {
            Rewind();
            _last = 0.0;
        }
        _lastCycle = p.cycle;
    }
    RenderSpan(_last, s);
    _last = s;
}

void SequenceTween::RenderSpan(double from, double to) {
    auto step = [this, to](Entry& e) {
        // A callback earlier in this step may have destroyed a target outright.
        if (e.tween->TargetLost()) {
            killed = true;
            return;
        }
        double local = std::clamp(to - e.start, 0.0, e.tween->Total());
        // Past its end a child stays clamped to its total, so it is not stepped again; `visited`
        // still lets a first visit at local time 0 through.
        if (e.visited && local == e.last) return;
        e.visited = true;
        e.last = local;
        e.tween->Goto(local);
    };
    if (to >= from) {
        for (auto& e : _entries) {
            if (killed) return;
            // The entries are sorted by start, so none of the later ones has been reached either.
            if (e.start > to) break;
            step(e);
        }
    } else {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (killed) return;
            // A child that was not reached has captured no start values, so moving backwards must
            // not start it.
            if (!it->tween->Started()) continue;
            step(*it);
        }
    }
}

void SequenceTween::Rewind() {
    // The children go back to local time 0 in reverse order before Rearm readies them for the next
    // cycle.
    RenderSpan(duration, 0.0);
    for (auto& e : _entries) {
        e.visited = false;
        e.tween->Rearm();
    }
}

} // namespace engine

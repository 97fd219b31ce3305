#pragma once
// Event<Args...>: listeners run in subscription order over a snapshot taken when the
// event is raised, so a listener may subscribe, unsubscribe or raise again. A listener
// bound to an object that has been destroyed is skipped and dropped.
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId Subscribe(Callback callback) { return Add(std::move(callback), nullptr); }
    // Bound to `owner`: skipped once the owner is destroyed.
    ListenerId Subscribe(const Object* owner, Callback callback) { return Add(std::move(callback), owner); }
    template <class C>
    ListenerId Subscribe(C* owner, void (C::*method)(Args...)) {
        return Add([owner, method](Args... args) { (owner->*method)(args...); }, owner);
    }

    void Unsubscribe(ListenerId id) {
        std::erase_if(_listeners, [id](const auto& l) { return l->id == id; });
    }
    // Every listener bound to `owner`.
    void UnsubscribeAll(const Object* owner) {
        if (!owner) return;
        ObjectId oid = owner->Id();
        std::erase_if(_listeners, [oid](const auto& l) { return l->bound && l->owner == oid; });
    }
    void Clear() { _listeners.clear(); }
    size_t Count() const { return _listeners.size(); }

    void Raise(Args... args) {
        auto snapshot = _listeners;
        bool sawDead = false;
        for (auto& l : snapshot) {
            if (l->bound && !ObjectTable::IsAlive(l->owner)) {
                sawDead = true;
                continue;
            }
            l->callback(args...);
        }
        if (sawDead)
            std::erase_if(_listeners, [](const auto& l) { return l->bound && !ObjectTable::IsAlive(l->owner); });
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool bound;
        ObjectId owner;
    };

    ListenerId Add(Callback callback, const Object* owner) {
        ListenerId id = ++_nextId;
        _listeners.push_back(std::make_shared<Listener>(
            Listener{id, std::move(callback), owner != nullptr, owner ? owner->Id() : ObjectId{}}));
        return id;
    }

    std::vector<std::shared_ptr<Listener>> _listeners;
    ListenerId _nextId = 0;
};

} // namespace engine

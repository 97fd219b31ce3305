#pragma once
// Ref<T>: a reference that may outlive its target. It reads as null once the target is
// destroyed. T may be an interface that a component implements.
#include "engine/core/Object.h"

#include <concepts>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return ObjectTable::IsAlive(_id) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The same target, alive or not.
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // Was set to something, even if that target is gone now.
    bool WasSet() const { return _id.index != 0; }
    ObjectId Id() const { return _id; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    void Reset(T* target) {
        _target = target;
        if (!target) {
            _id = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>)
            _id = static_cast<const Object*>(target)->Id();
        else {
            auto* object = dynamic_cast<const Object*>(target);
            _id = object ? object->Id() : ObjectId{};
            if (!object) _target = nullptr;
        }
    }

    T* _target = nullptr;
    ObjectId _id;
};

} // namespace engine

#pragma once
// One live component per derived type T: the first one created takes Instance, later ones
// remove themselves (their object stays).
#include "Src/Packages/Scripts/Module.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Holvane {

template <class T> class ISingleton : public Module {
public:
    static T* Instance() { return _instance.Get(); }
    static void SetInstance(T* instance) { _instance = engine::Ref<T>(instance); }
    static void ResetInstance() { _instance = {}; }

protected:
    void OnCreated() override {
        HVBehaviour::OnCreated();
        if (_instance) {
            engine::Object::Destroy(this);
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
    }
    void OnRemoved() override {
        HVBehaviour::OnRemoved();
        if (_instance.Get() == this) ResetInstance();
    }
    // True for the component that holds Instance, so a subclass can skip its own set-up in a
    // duplicate.
    bool IsInstance() const { return _instance.Get() == this; }

private:
    static inline engine::Ref<T> _instance;
};

} // namespace Holvane

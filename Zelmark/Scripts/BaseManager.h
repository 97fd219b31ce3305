#pragma once
// Base of every kit component: the link to the kit instance, and a destruction step that
// tells a removal during play from the teardown at quit.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Holvane::Zelmark {

class HVManager;

class BaseManager : public engine::Behaviour {
public:
    // The kit instance; null before it is created.
    static HVManager* hvManager() { return HVMANAGER.Get(); }

    // The engine's quit and destruction steps run the kit's own, below.
    void OnApplicationQuit() final { OnAppQuit(); }
    void OnDestroy() final { OnRemoved(); }

protected:
    static void SetHvManager(HVManager* manager);
    // Writes `manager` into its slot of the kit instance's registry (defined in HVManager.h).
    template <class T> static void RegisterSlot(T* manager);

    virtual void OnAppQuit();
    virtual void OnRemoved();
    virtual void OnDestroyNotQuitting() {}

    bool isQuitting = false;

private:
    static engine::Ref<HVManager> HVMANAGER;
};

} // namespace Holvane::Zelmark

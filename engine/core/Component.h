#pragma once
// Base of every component. The lifecycle steps are virtual and run by the Runtime:
// Awake (creation step) and OnDestroy for every component; OnEnable, Start, Update,
// FixedUpdate, LateUpdate and OnDisable for Behaviours only.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {

class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const { return _gameObject->Name(); }
    bool CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

    template <class T> T* GetComponent() const { return _gameObject->GetComponent<T>(); }
    template <class T> std::vector<T*> GetComponents() const { return _gameObject->GetComponents<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return _gameObject->GetComponentInChildren<T>(includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return _gameObject->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T> T* GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

    // Creation-order value of the concrete class (lower first), from the registry.
    int CreationOrder() const { return _creationOrder; }
    bool IsAwake() const { return _awake; }

    // Lifecycle steps.
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Delayed and repeating calls by registered method name, on game time. They die with
    // the component.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Routines owned by this component: the first pass runs inside this call; they stop
    // when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    friend class GameObject;
    friend class Runtime;
    GameObject* _gameObject = nullptr;

private:
    int _creationOrder = 0;
    bool _awake = false;
    bool _destroyPending = false;
    bool _destroying = false;
};

} // namespace engine

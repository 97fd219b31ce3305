/*
 * Stateless static helpers over engine objects, whose look-ups hand back raw pointers that are
 * null on a miss. The typed AddChild and AddChildRect build the object through the untyped
 * overload of the same name and then attach a T to it. The three Assert look-ups ask the engine
 * for a component and send a miss to ReportMiss, with TypeName supplying the text for the type.
 * They only report: execution goes on, so callers still have to test the result.
 */
#pragma once
// Child look-ups by name, child creation, component look-ups that report a miss, and
// whole-subtree changes (layer, material, fade).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class HvSceneObjectExtensions {
public:
    HvSceneObjectExtensions() = delete;

    // With `assertMiss`, a miss logs "<object> do not have object <name>"; null object: none.
    static engine::GameObject* GetChildByName(const engine::GameObject* object, std::string_view name,
                                              bool assertMiss = false);
    static engine::GameObject* GetChildByNameStart(const engine::GameObject* object, std::string_view name,
                                                   bool assertMiss = false);
    // Depth first: a child's own name before its subtree, before the next child.
    static engine::GameObject* GetChildByNameRec(const engine::GameObject* object, std::string_view name,
                                                 bool assertMiss = false);
    // A match's own descendants are not searched.
    static std::vector<engine::GameObject*>
    GetChildrenByNameRec(const engine::GameObject* object, std::string_view name, bool assertMiss = false);

    static engine::GameObject* AddChild(engine::GameObject* object, std::string name);
    template <class T> static T* AddChild(engine::GameObject* object, std::string name = "");
    static engine::GameObject* AddChildRect(engine::GameObject* object, std::string name, float width,
                                            float height);
    template <class T>
    static T* AddChildRect(engine::GameObject* object, std::string name, float width, float height);

    template <class T> static T* GetComponentAssert(const engine::GameObject* object);
    template <class T>
    static T* GetComponentInChildrenAssert(const engine::GameObject* object, bool includeInactive = false);
    template <class T> static T* GetComponentInParentAssert(const engine::GameObject* object);

    static void SetLayerRec(engine::GameObject* object, int layer);
    static void ChangeAllMaterial(engine::GameObject* object,
                                  std::shared_ptr<const engine::Material> material);
    // Every image and text here and below: running tweens completed, then alpha tweened.
    static void FadeAll(engine::GameObject* object, float alpha, float seconds);

private:
    static void ReportMiss(const engine::GameObject* object, std::string_view name);
    static std::string TypeName(const std::type_info& type);
};

// Creates the child first, then puts a T on it. A null child from the untyped overload gives null
// here too, so the result must be tested before use.
template <class T> T* HvSceneObjectExtensions::AddChild(engine::GameObject* object, std::string name) {
    // The default empty name becomes the type's own name, so the child can still be told apart in
    // the hierarchy.
    if (name.empty()) name = TypeName(typeid(T));
    // T cannot be deduced from these arguments, so this call picks the untyped overload and does
    // not recurse.
    engine::GameObject* child = AddChild(object, std::move(name));
    return child ? child->AddComponent<T>() : nullptr;
}

// Unlike the typed AddChild, an empty name is passed on as it is, with no type name put in its
// place.
template <class T>
T* HvSceneObjectExtensions::AddChildRect(engine::GameObject* object, std::string name, float width,
                                         float height) {
    engine::GameObject* child = AddChildRect(object, std::move(name), width, height);
    return child ? child->AddComponent<T>() : nullptr;
}

// A null object counts as a miss: nothing is dereferenced, but the report is still made, so
// ReportMiss is also called with a null object.
template <class T> T* HvSceneObjectExtensions::GetComponentAssert(const engine::GameObject* object) {
    T* found = object ? object->GetComponent<T>() : nullptr;
    if (!found) ReportMiss(object, TypeName(typeid(T)));
    return found;
}

// The flag goes straight to the engine's search; with the default false, a T the engine regards as
// inactive is reported as missing.
template <class T>
T* HvSceneObjectExtensions::GetComponentInChildrenAssert(const engine::GameObject* object,
                                                         bool includeInactive) {
    T* found = object ? object->GetComponentInChildren<T>(includeInactive) : nullptr;
    if (!found) ReportMiss(object, TypeName(typeid(T)));
    return found;
}

// Same contract as GetComponentAssert, with the engine's upward search in place of the look-up on
// the object itself.
template <class T> T* HvSceneObjectExtensions::GetComponentInParentAssert(const engine::GameObject* object) {
    T* found = object ? object->GetComponentInParent<T>() : nullptr;
    if (!found) ReportMiss(object, TypeName(typeid(T)));
    return found;
}

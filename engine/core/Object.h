#pragma once
// Base of everything that lives in a scene (objects and components). Its id is what
// Ref<T> checks, so a destroyed object is detected rather than dereferenced.
#include "engine/core/ObjectId.h"

#include <string>

namespace engine {

class GameObject;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // Deferred to the end of the frame (or `delay` seconds of game time later); a second
    // call for the same object does nothing. Accepts a GameObject or a Component.
    static void Destroy(Object* object, float delay = 0.0f);
    // Now, children first. Safe on an object already gone.
    static void DestroyImmediate(Object* object);
    // The object's root survives scene loads.
    static void DontDestroyOnLoad(Object* object);

private:
    ObjectId _id;
};

} // namespace engine

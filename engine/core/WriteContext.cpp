/*
 * Turns references and reflected fields into Json. WriteFields hands this context to each field's
 * writer, which can call back into Reference or WriteRecord for nested values.
 */
#include "engine/core/WriteContext.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

Json WriteContext::Reference(const Object* target) const {
    if (!target || !_root) return nullptr;
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    const Component* component = nullptr;
    if (!object) {
        component = dynamic_cast<const Component*>(target);
        if (!component) return nullptr;
        object = component->GetGameObject();
    }
    // The root itself counts as inside and is written as "#".
    if (object != _root && !_root->IsAncestorOf(object)) return nullptr;
    std::string path;
    // Built from the target upwards: a Button under Panel under the root gives "/Panel/Button",
    // then "#Panel/Button" once the leading slash is cut.
    for (const GameObject* o = object; o != _root; o = o->Parent())
        path = "/" + o->Name() + path;
    std::string out = "#" + (path.empty() ? path : path.substr(1));
    if (component) {
        const ClassInfo* info = Registry::Of(*component);
        if (!info) return nullptr;
        out += ":" + info->name;
    }
    return out;
}

Json WriteContext::WriteFields(const ClassInfo& info, const void* self) {
    Json out = Json::object();
    info.ForEachField(const_cast<void*>(self), [&](const FieldInfo& field, void* owner) {
        out[field.name] = field.write(owner, *this);
    });
    return out;
}

Json WriteContext::WriteRecord(std::type_index type, const void* record) {
    const ClassInfo* info = Registry::Find(type);
    // A record of an unregistered type is written as null.
    return info ? WriteFields(*info, record) : Json();
}

} // namespace engine

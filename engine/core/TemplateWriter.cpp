/*
 * Writes an object tree as JSON with the node keys TemplateParser reads. Node calls itself for
 * each child, passing along one WriteContext made for the root. Tag, layer, active and enabled are
 * left out at their usual values, and empty lists are dropped, while name and transform are always
 * written.
 */
#include "engine/core/TemplateWriter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

Json Node(const GameObject& object, WriteContext& context) {
    Json out = Json::object();
    out["name"] = object.Name();
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = object.Layer();
    if (!object.ActiveSelf()) out["active"] = false;
    const Transform& t = *object.GetTransform();
    out["transform"] = {{"position", FieldCodec<glm::vec3>::Write(t.LocalPosition(), context)},
                        {"rotation", FieldCodec<glm::quat>::Write(t.LocalRotation(), context)},
                        {"scale", FieldCodec<glm::vec3>::Write(t.LocalScale(), context)}};
    Json components = Json::array();
    for (auto& c : object.Components()) {
        // The placement is already under "transform", and the parser refuses a Transform listed as
        // a component.
        if (c.get() == &t) continue;
        const ClassInfo* info = Registry::Of(*c);
        // A class that is not registered has no type name to write, so the component is left out
        // without a message.
        if (!info) continue;
        Json entry = {{"type", info->name}};
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->Enabled()) entry["enabled"] = false;
        // Passes the address of the whole object, matching how the parser reads fields.
        Json fields = context.WriteFields(*info, dynamic_cast<const void*>(c.get()));
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (size_t i = 0; i < object.ChildCount(); ++i)
        children.push_back(Node(*object.Child(i), context));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

} // namespace

Json TemplateWriter::Write(const GameObject& root) {
    WriteContext context(&root);
    return Node(root, context);
}

} // namespace engine

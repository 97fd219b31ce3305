/*
 * Finds, creates and restyles objects in a scene hierarchy. The lookups compare names among direct
 * children or, in the Rec variants, through the whole subtree, and share one way of reporting a
 * miss. The remaining methods add children or apply a layer, a material or a fade to an object's
 * hierarchy. A null object is accepted throughout: lookups treat it as a miss, and the others do
 * nothing.
 */
#include "Src/Scripts/Extensions/HvSceneObjectExtensions.h"

#include "Src/Scripts/Extensions/HvRendererExtensions.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"


using engine::GameObject;

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child wins over a direct second child. The starting object's own name isn't tested,
// and found is left untouched on a miss.
bool FindRec(const GameObject* object, std::string_view name, GameObject*& found) {
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        if (child->Name() == name) {
            found = child;
            return true;
        }
        if (FindRec(child, name, found)) return true;
    }
    return false;
}

// A match ends the descent on its branch, so an object of the same name nested inside a match
// isn't listed. Matches come out in hierarchy order.
void CollectRec(const GameObject* object, std::string_view name, std::vector<GameObject*>& out) {
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        if (child->Name() == name)
            out.push_back(child);
        else
            CollectRec(child, name, out);
    }
}

} // namespace

// Accepts a null object, since lookups on null also end here; the log then names the owner "null".
void HvSceneObjectExtensions::ReportMiss(const GameObject* object, std::string_view name) {
    std::string owner = object ? object->Name() : std::string("null");
    engine::Log::Error(owner + " do not have object " + std::string(name));
}

std::string HvSceneObjectExtensions::TypeName(const std::type_info& type) {
    return engine::Registry::ClassNameOf(type);
}

// Looks at direct children only and returns the first match in child order. A miss gives null
// either way; assertMiss only decides whether it is logged as an error.
GameObject* HvSceneObjectExtensions::GetChildByName(const GameObject* object, std::string_view name,
                                                    bool assertMiss) {
    if (object)
        for (size_t i = 0; i < object->ChildCount(); ++i)
            if (object->Child(i)->Name() == name) return object->Child(i);
    if (assertMiss) ReportMiss(object, name);
    return nullptr;
}

// Takes the first child whose name begins with the text, so "Slot" finds "Slot_2" if that comes
// before "Slot". An empty text matches the first child.
GameObject* HvSceneObjectExtensions::GetChildByNameStart(const GameObject* object, std::string_view name,
                                                         bool assertMiss) {
    if (object)
        for (size_t i = 0; i < object->ChildCount(); ++i)
            if (object->Child(i)->Name().starts_with(name)) return object->Child(i);
    if (assertMiss) ReportMiss(object, name);
    return nullptr;
}

GameObject* HvSceneObjectExtensions::GetChildByNameRec(const GameObject* object, std::string_view name,
                                                       bool assertMiss) {
    // Starts as null because the search writes it only on a match.
    GameObject* found = nullptr;
    if (object) FindRec(object, name, found);
    if (!found && assertMiss) ReportMiss(object, name);
    return found;
}

std::vector<GameObject*> HvSceneObjectExtensions::GetChildrenByNameRec(const GameObject* object,
                                                                       std::string_view name,
                                                                       bool assertMiss) {
    std::vector<GameObject*> out;
    if (object) CollectRec(object, name, out);
    // An empty list, not null, stands for a miss.
    if (out.empty() && assertMiss) ReportMiss(object, name);
    return out;
}

GameObject* HvSceneObjectExtensions::AddChild(GameObject* object, std::string name) {
    if (!object) return nullptr;
    return GameObject::Create(std::move(name), object);
}

// With a null parent nothing is created and null comes back. Otherwise the child sits at local
// position zero with scale one, whatever the parent's own scale.
GameObject* HvSceneObjectExtensions::AddChildRect(GameObject* object, std::string name, float width,
                                                  float height) {
    GameObject* child = AddChild(object, std::move(name));
    if (!child) return nullptr;
    engine::RectTransform* rect = engine::RectTransform::Of(child);
    child->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
    child->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    rect->SetSizeDelta({width, height});
    return child;
}

// Sets the object itself first, then recurses through every descendant, overwriting layers they
// had of their own.
void HvSceneObjectExtensions::SetLayerRec(GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (size_t i = 0; i < object->ChildCount(); ++i)
        SetLayerRec(object->Child(i), layer);
}

void HvSceneObjectExtensions::ChangeAllMaterial(GameObject* object,
                                                std::shared_ptr<const engine::Material> material) {
    if (!object) return;
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(true))
        HvRendererExtensions::ChangeAllMaterial(renderer, material);
}

// Images and texts are gathered into one list of their common base, so a single loop can fade
// both; other kinds of graphic are left as they are.
void HvSceneObjectExtensions::FadeAll(GameObject* object, float alpha, float seconds) {
    if (!object) return;
    std::vector<engine::Graphic*> graphics;
    for (auto* image : object->GetComponentsInChildren<engine::UiImage>(true))
        graphics.push_back(image);
    for (auto* text : object->GetComponentsInChildren<engine::Text>(true))
        graphics.push_back(text);
    for (engine::Graphic* graphic : graphics) {
        // Finishes tweens already running on the graphic, so that an earlier fade and the new one
        // don't both write its colour.
        engine::Tweens::Complete(graphic);
        engine::Tweens::Fade(
            graphic, [graphic] { return graphic->GetColor(); },
            [graphic](engine::Color c) { graphic->SetColor(c); }, alpha, seconds);
    }
}

/*
 * Turns a JSON text into a live asset: the text is parsed, the class named by "type" is looked up
 * in the registry and built, "fields" are read into it, and OnLoad runs last. Errors gather in one
 * ReadContext; if there are any, they are logged and the load returns null. The loader is
 * registered for .json during static initialisation.
 */
#include "engine/core/Asset.h"

#include "engine/core/ReadContext.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

std::shared_ptr<Resource> LoadAsset(const Resources::File& file) {
    std::string text;
    if (!file.ReadText(text)) return nullptr;
    ReadContext context("Asset", file.Label());
    Json json;
    if (!context.Parse(text, json)) {
        context.LogErrors();
        return nullptr;
    }
    if (!json.is_object()) {
        context.Fail("expected an object {\"type\": ..., \"fields\": {...}}");
        context.LogErrors();
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    // An unknown key does not end the read, so its error is logged together with those from type
    // and fields.
    for (auto& [key, value] : json.items()) {
        if (key != "type" && key != "fields") {
            ReadContext::Scope scope(context, key);
            context.Fail("unknown key");
        }
    }
    const ClassInfo* info = nullptr;
    if (auto type = json.find("type"); type == json.end() || !type->is_string()) {
        ReadContext::Scope scope(context, "type");
        context.Fail("expected the name of a registered asset class");
    } else if (info = Registry::Find(type->get_ref<const std::string&>()); !info || !info->makeAsset) {
        ReadContext::Scope scope(context, "type");
        context.Fail(type->get<std::string>() + " is not a registered asset class");
    } else {
        asset = info->makeAsset();
        if (auto fields = json.find("fields"); fields != json.end()) {
            ReadContext::Scope scope(context, "fields");
            // dynamic_cast to void* gives the start of the most derived object, the class that
            // info describes; the Asset part may lie at another address.
            context.ReadFields(*info, dynamic_cast<void*>(asset.get()), *fields);
        }
    }
    if (!context.Ok()) {
        context.LogErrors();
        return nullptr;
    }
    asset->OnLoad();
    return asset;
}

const auto reg = Reflect<Asset>("Asset");
const bool registered = [] {
    Resources::AddLoader<Asset>({".json"}, LoadAsset);
    return true;
}();

} // namespace

} // namespace engine

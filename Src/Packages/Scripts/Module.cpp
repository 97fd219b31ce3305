/*
 * Typed reads and writes that go straight to the device preferences with the key unchanged. The
 * accessors are static and hold no state, so they need no live module; reads pass the caller's
 * default on to the store.
 */
#include "Src/Packages/Scripts/Module.h"

#include "engine/core/Registry.h"
#include "engine/platform/Preferences.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Module>("Module").Base<HVBehaviour>();

// Asked for at each call and not kept, so the accessors follow whichever store is current.
engine::Preferences& Store() { return engine::Preferences::Current(); }

} // namespace

int Module::GetInt(const std::string& name, int defaultValue) { return Store().GetInt(name, defaultValue); }

void Module::SetInt(const std::string& name, int value) { Store().SetInt(name, value); }

float Module::GetFloat(const std::string& name, float defaultValue) {
    return Store().GetFloat(name, defaultValue);
}

void Module::SetFloat(const std::string& name, float value) { Store().SetFloat(name, value); }

std::string Module::GetString(const std::string& name, const std::string& defaultValue) {
    return Store().GetString(name, defaultValue);
}

void Module::SetString(const std::string& name, const std::string& value) { Store().SetString(name, value); }

} // namespace Holvane

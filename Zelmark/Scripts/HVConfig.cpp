#include "Zelmark/Scripts/HVConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace Holvane::Zelmark {

const std::string& HVConfig::deviceKey() const { return engine::DeviceInfo::UniqueId(); }

bool HVConfig::HasLog(HVLogCategories category) const {
    return (static_cast<uint32_t>(activeLogs) & static_cast<uint32_t>(category)) != 0;
}

void HVConfig::LogWarning(std::string_view msg) {
    engine::Log::Warning("[Zelmark][CONFIG]" + std::string(msg));
}

} // namespace Holvane::Zelmark

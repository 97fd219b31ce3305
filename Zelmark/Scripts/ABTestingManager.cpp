/*
 * Decides which test group the install belongs to and answers questions about it. The first
 * GetPlayerSample call draws and stores a sample if none is stored, then keeps the result in
 * _sample, which later calls return directly. Storage goes through the kit's data manager, so that
 * must be reachable before the first call: without it an empty sample is kept for the run.
 */
#include "Zelmark/Scripts/ABTestingManager.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<ABTestingManager>("ABTestingManager").Base<BaseManager>().Order(-15);

std::string Trim(const std::string& text) {
    constexpr const char* space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    // Text of blanks alone has no first character to cut from, so it becomes empty here.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

HVDataManager* Data() {
    HVManager* kit = BaseManager::hvManager();
    return kit ? kit->dataManager() : nullptr;
}

} // namespace

void ABTestingManager::Awake() { RegisterSlot(this); }

void ABTestingManager::Start() {
    if (Config().ABDebugLog) engine::Log::Info("[AB Testing] : " + GetPlayerSample());
}

// Falls back to a default configuration, static because a reference to it is returned.
const HVConfig& ABTestingManager::Config() const {
    static const HVConfig defaults;
    HVManager* kit = hvManager();
    if (kit && kit->hvConfig) return *kit->hvConfig;
    return defaults;
}

// With ABVersion 2, " red " becomes "2-red". The version in the name makes samples of different
// test versions compare as different.
std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
    if (allVersion) return Trim(sample);
    return std::to_string(Config().ABVersion) + "-" + Trim(sample);
}

// "control" joins only when other names are configured; without them there is no test and the list
// is empty.
std::vector<std::string> ABTestingManager::GetABSamples() const {
    const auto& names = Config().ABSamples;
    if (names.empty()) return {};
    std::vector<std::string> samples{ConvertSample("control")};
    for (const auto& name : names)
        samples.push_back(ConvertSample(name));
    return samples;
}

// Splits 0 to 1 into equal shares. With three samples and r = 0.5, the first bound 0.33 is passed
// and 0.67 is not, so the second is chosen. An r of 1, or an empty list, gives an empty string.
std::string ABTestingManager::PickSample(const std::vector<std::string>& samples, float r) {
    const float percent = 1.0f / static_cast<float>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        if (r < percent * static_cast<float>(i + 1)) return samples[i];
    return {};
}

void ABTestingManager::GenerateSample() {
    if (IsSample()) return;
    SetSample(PickSample(GetABSamples(), engine::Random::Value()));
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    HVDataManager* data = Data();
    if (!data) {
        engine::Log::Error("[AB Testing] no data manager; the sample is not stored");
        return;
    }
    if (sample)
        data->SetPlayerSample(*sample);
    else
        data->DeletePlayerSample();
}

std::string ABTestingManager::GetSample() const {
    HVDataManager* data = Data();
    return data ? data->GetPlayerSample() : std::string();
}

bool ABTestingManager::IsSample() const {
    HVDataManager* data = Data();
    return data && data->HasPlayerSample();
}

std::string ABTestingManager::GetPlayerSample() {
    if (_sample) return *_sample;
    GenerateSample();
    _sample = GetSample();
    // The forced sample replaces only the copy in memory, after the real draw was stored, so that
    // draw counts again once forcing ends.
    if (HVManager::IsTestBuild() && !Config().ABForcedSample.empty())
        _sample = ConvertSample(Config().ABForcedSample);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& name) {
    auto found = _results.find(name);
    if (found == _results.end())
        found = _results.emplace(name, GetPlayerSample() == ConvertSample(name)).first;
    return found->second;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& name) {
    const std::string sample = GetPlayerSample();
    // The search at position 0 tests for a prefix, and its dash keeps version 1 from matching
    // "10-red".
    return sample.rfind(std::to_string(Config().ABVersion) + "-", 0) == 0 &&
           sample.find(name) != std::string::npos;
}

} // namespace Holvane::Zelmark

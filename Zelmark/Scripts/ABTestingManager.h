#pragma once
// The install's A/B-test sample: drawn once with equal chances among "control" and the
// configured sample names, stored on the device, and kept for every later run. Test
// builds may force a sample from the configuration without storing it.
#include "Zelmark/Scripts/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Holvane::Zelmark {

class HVConfig;

class ABTestingManager : public BaseManager {
public:
    // Draws and stores it at the first call of the first run.
    std::string GetPlayerSample();
    // The version, "-" and the trimmed name; with allVersion the trimmed name alone.
    std::string ConvertSample(const std::string& sample, bool allVersion = false) const;
    // Cached per name for the run.
    bool IsPlayerSample(const std::string& name);
    // The sample carries the current version prefix and holds `name` anywhere.
    bool IsPlayerSampleContains(const std::string& name);

    // The draw's choice for a uniform r in [0, 1]: empty when none falls to it.
    static std::string PickSample(const std::vector<std::string>& samples, float r);

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<std::string> GetABSamples() const;
    void GenerateSample();
    // None deletes the stored sample.
    void SetSample(const std::optional<std::string>& sample);
    std::string GetSample() const;
    bool IsSample() const;
    const HVConfig& Config() const;

    std::map<std::string, bool> _results;
    std::optional<std::string> _sample;
};

} // namespace Holvane::Zelmark

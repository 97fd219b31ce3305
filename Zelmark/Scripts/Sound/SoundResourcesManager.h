#pragma once
// The sound manager's clip holder: every effect and music clip, loaded once when it is created.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <map>
#include <memory>
#include <string>

namespace Holvane::Zelmark {

class SoundResourcesManager : public engine::Behaviour {
public:
    static constexpr const char* EFFECTS_PATH = "Sounds/Effects";
    static constexpr const char* MUSICS_PATH = "Sounds/Musics";

    std::map<std::string, std::shared_ptr<const engine::AudioClip>> effects;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> musics;

    void Awake() override;
};

} // namespace Holvane::Zelmark

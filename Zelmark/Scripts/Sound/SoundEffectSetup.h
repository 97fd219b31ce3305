#pragma once
// The arguments of one effect play, with the values a play takes by default.
#include <string>

namespace engine {
class Transform;
}

namespace Holvane::Zelmark {

struct SoundEffectSetup {
    float delta = 0.03f; // seconds of repeat guard
    std::string key;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    engine::Transform* spacialParent = nullptr;
    float spacialMaxDistance = 10.0f;
};

} // namespace Holvane::Zelmark

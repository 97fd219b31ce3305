#pragma once
// The audio module's frame step and its current backend. Without a device (tests, --headless)
// the null backend keeps every source's state, so what played can still be checked.
#include "engine/audio/IAudioBackend.h"

#include <glm/vec3.hpp>

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem {
public:
    static IAudioBackend& Backend();
    // Null: the null backend. Sounds of the previous backend are dropped; the caller keeps
    // ownership and clears it before the backend goes away.
    static void SetBackend(IAudioBackend* backend);
    // The live listener's world position; the origin when there is none.
    static glm::vec3 ListenerPosition();
    // Once a frame: listener placement, spatial voices, ended voices.
    static void Update();

private:
    friend class AudioSource;
    friend class AudioListener;
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);
};

} // namespace engine

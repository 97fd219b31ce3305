/*
 * Keeps the system's listener list in step with enabling, disabling and destruction, so a listener
 * freed without being disabled is still removed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<AudioListener>("AudioListener").Base<Behaviour>();
}

AudioListener::~AudioListener() { AudioSystem::RemoveListener(this); }
void AudioListener::OnEnable() { AudioSystem::AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }

} // namespace engine

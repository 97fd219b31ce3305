/*
 * Holds the audio state shared by the whole process, created on first use: the current backend,
 * the registered sources and the enabled listeners. Each Update hands the newest live listener's
 * placement to the backend, ticks it, then refreshes every source. Sources and listeners add and
 * remove themselves; the raw source pointers here are not owned, so a source must be removed
 * before it is freed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct AudioState {
    NullAudioBackend silent;
    IAudioBackend* backend = &silent;
    std::vector<AudioSource*> sources;
    std::vector<Ref<AudioListener>> listeners;

    AudioState() {
        Runtime::AddHook(FramePhase::Render, [] { AudioSystem::Update(); });
        Runtime::AddHook(FramePhase::Reset, [this] { backend->StopAll(); });
    }
};

AudioState& S() {
    // Never freed: sources destroyed during static teardown still reach a backend.
    static AudioState* state = new AudioState;
    return *state;
}

AudioListener* CurrentListener() {
    auto& listeners = S().listeners;
    std::erase_if(listeners, [](const Ref<AudioListener>& l) { return !l; });
    return listeners.empty() ? nullptr : listeners.back().Get();
}

} // namespace

IAudioBackend& AudioSystem::Backend() { return *S().backend; }

void AudioSystem::SetBackend(IAudioBackend* backend) {
    AudioState& s = S();
    IAudioBackend* next = backend ? backend : &s.silent;
    if (next == s.backend) return;
    // Voice ids mean something only to the backend that gave them, and a source's Stop reaches it
    // through Backend(), so the sources stop before the switch.
    for (AudioSource* source : s.sources)
        source->Stop();
    s.backend->StopAll();
    s.backend = next;
}

glm::vec3 AudioSystem::ListenerPosition() {
    AudioListener* l = CurrentListener();
    return l ? l->GetTransform()->Position() : glm::vec3(0.0f);
}

void AudioSystem::Update() {
    AudioState& s = S();
    if (AudioListener* l = CurrentListener()) {
        Transform* t = l->GetTransform();
        s.backend->SetListener(t->Position(), t->Forward(), t->Up());
    } else {
        s.backend->SetListener(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    }
    // Ticking first lets Refresh drop, in the same frame, the voices that ended in it.
    s.backend->Tick(Time::UnscaledDeltaTime());
    for (AudioSource* source : s.sources)
        source->Refresh();
}

void AudioSystem::Add(AudioSource* source) { S().sources.push_back(source); }

void AudioSystem::Remove(AudioSource* source) { std::erase(S().sources, source); }

void AudioSystem::AddListener(AudioListener* listener) {
    // Removing first avoids a duplicate and moves a listener enabled again to the back, where
    // CurrentListener looks.
    RemoveListener(listener);
    S().listeners.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase_if(S().listeners,
                  [listener](const Ref<AudioListener>& l) { return !l || l.Get() == listener; });
}

} // namespace engine

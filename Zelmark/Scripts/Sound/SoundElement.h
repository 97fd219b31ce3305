#pragma once
// One pooled effect source: the source an id plays on and the time before which that id
// stays quiet. Sits on the effect template.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Holvane::Zelmark {

class SoundElement : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    // Game time, in seconds.
    double time = 0.0;
    engine::Event<> onDestroyAction;

    void OnDestroy() override;
};

} // namespace Holvane::Zelmark

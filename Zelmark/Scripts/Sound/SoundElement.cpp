/*
 * Registers the component and its source field by name, and passes its destruction on to
 * subscribers such as the sound manager.
 */
#include "Zelmark/Scripts/Sound/SoundElement.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {
const auto reg = engine::Reflect<SoundElement>("SoundElement")
                     .Base<engine::Component>()
                     .Field("audioSource", &SoundElement::audioSource);
}

void SoundElement::OnDestroy() { onDestroyAction.Raise(); }

} // namespace Holvane::Zelmark

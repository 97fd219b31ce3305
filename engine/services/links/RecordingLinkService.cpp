/*
 * Makes the fake current while it lives; its destruction leaves a service set later in place.
 */
#include "engine/services/links/RecordingLinkService.h"

namespace engine {

RecordingLinkService::RecordingLinkService() { SetCurrent(this); }

RecordingLinkService::~RecordingLinkService() {
    if (&Current() == this) SetCurrent(nullptr);
}

} // namespace engine

#pragma once
// A desktop has no advertising identifier: the stand-in answers at once with none, so no
// tracking id is ever made up for a machine.
#include "engine/services/advertisingid/IAdvertisingIdService.h"

namespace engine {

class DesktopAdvertisingIdService final : public IAdvertisingIdService {
public:
    void RequestAdvertisingId(Callback callback) override;
};

} // namespace engine

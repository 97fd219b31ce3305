#pragma once
// The platform's on-screen keyboard. Game code asks whichever service is current; tests
// swap in a fake that finishes, cancels or drops each input on request.
#include "engine/services/keyboard/OnScreenKeyboard.h"

#include <memory>

namespace engine {

class IKeyboardService {
public:
    virtual ~IKeyboardService() = default;

    // Shows the keyboard; null when the platform has none.
    virtual std::shared_ptr<OnScreenKeyboard> Open(const KeyboardSettings& settings) = 0;

    // The desktop stand-in until a service is set; nullptr goes back to it.
    static IKeyboardService& Current();
    static void SetCurrent(IKeyboardService* service);
};

} // namespace engine

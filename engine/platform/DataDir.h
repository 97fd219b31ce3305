#pragma once
// Where the game keeps what it writes on this device.
#include <string>

namespace engine {

class DataDir {
public:
    // $XDG_DATA_HOME/holvane, else $HOME/.local/share/holvane; not created here.
    static std::string Default();
};

} // namespace engine

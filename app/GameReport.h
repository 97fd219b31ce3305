#pragma once
// What a run left behind, as JSON: the game state, the saved level and gamepad level, the
// map in play, its current step with the enemies left in it, and the controlled enemy.
#include "engine/core/Json.h"

#include <string>

class GameReport {
public:
    // From the active scene; the fields the scene cannot answer are null.
    static engine::Json Build();
    // Indented, to `file`; false with a log line when it cannot be written.
    static bool Write(const std::string& file);
    static const char* StateName(int state);
};

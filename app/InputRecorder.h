#pragma once
// Writes down the pointer and key events a run gives (the window's, the scripted
// player's) as a replay script (ReplayScript.h): times are seconds of the run's real time,
// positions pixels of the reference screen. Playing the script back on the same clock
// gives each event to the same frame it came in.
#include "engine/core/Json.h"

#include <optional>
#include <string>

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder() { Stop(); }
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Listens to the input layer from now on; Stop lets go of it.
    void Start();
    void Stop();

    // The events so far, as a replay script.
    const engine::Json& Script() const { return _script; }
    size_t Count() const { return _script["events"].size(); }
    // An error naming the file when it could not be written.
    std::optional<std::string> Save(const std::string& file) const;

private:
    engine::Json _script = engine::Json{{"events", engine::Json::array()}};
    bool _listening = false;
};

#pragma once
// Timed pointer and key events read from a JSON file and fed to the input layer as the run
// reaches their time, so a session can be replayed. With a virtual clock it plays the same
// way every time.
//
//   {"events": [
//     {"t": 1.0, "pointer": "down", "id": 0, "x": 624, "y": 1050},
//     {"t": 1.1, "pointer": "move", "id": 0, "x": 700, "y": 1050},
//     {"t": 1.2, "pointer": "up", "id": 0, "x": 700, "y": 1050},
//     {"t": 2.0, "key": "Space", "down": true},
//     {"t": 3.0, "screenshot": "shot.png"},
//     {"t": 9.0, "quit": true}]}
//
// Times are seconds of real (unscaled) time from the start of the run; positions are pixels
// of the reference screen (1248 x 2688, y up), scaled to the window. Screenshot names are
// relative paths, taken from the --screenshots folder (or the current one).
#include "engine/core/Json.h"
#include "engine/input/Key.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReplayScript {
public:
    struct Event {
        enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Screenshot, Quit };
        double t = 0.0;
        Kind kind = Kind::Quit;
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
        engine::Key key = engine::Key::Unknown;
        std::string path;
    };

    // An error naming the event at fault, or nothing when the whole script is good.
    std::optional<std::string> Parse(const engine::Json& document);
    std::optional<std::string> Load(const std::string& file);

    // Feeds the events due by `now` to the input layer; screenshots and the quit go to the
    // callbacks. Returns how many were fed.
    int Play(double now);
    bool Finished() const { return _next >= _events.size(); }
    const std::vector<Event>& Events() const { return _events; }

    std::function<void(const std::string& path)> onScreenshot;

    // Starts playing on the runtime's frames; Stop removes the hook.
    void Start();
    void Stop();

    static engine::Key KeyFromName(std::string_view name);
    // The name a script writes for `key` ("W", "7", "Space"), "" for a key it cannot name.
    static std::string KeyName(engine::Key key);

private:
    std::vector<Event> _events;
    size_t _next = 0;
    int _hook = -1;
};

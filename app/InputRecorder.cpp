#include "InputRecorder.h"

#include "ReplayScript.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <cmath>
#include <fstream>

namespace {

using Kind = engine::Input::RawInput::Kind;

// A replay feeds an event once the run's time reaches it, in the frame's event phase, where
// the time is still the last frame's. Written a little under that time, the event comes
// back in the same frame, and far above the frame before it.
double ScriptTime(double now) { return std::max(0.0, std::floor(now * 10000.0 - 0.5) / 10000.0); }

double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

void InputRecorder::Start() {
    Stop();
    _listening = true;
    engine::Input::SetObserver([this](const engine::Input::RawInput& raw) {
        engine::Json event{{"t", ScriptTime(engine::Time::RealTimeD())}};
        switch (raw.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp: {
            const double sx = static_cast<double>(engine::Screen::ReferenceWidth) / engine::Screen::Width();
            const double sy = static_cast<double>(engine::Screen::ReferenceHeight) / engine::Screen::Height();
            event["pointer"] = raw.kind == Kind::PointerDown   ? "down"
                               : raw.kind == Kind::PointerMove ? "move"
                                                               : "up";
            event["id"] = raw.id;
            event["x"] = Rounded(raw.position.x * sx);
            event["y"] = Rounded(raw.position.y * sy);
            break;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const std::string name = ReplayScript::KeyName(raw.key);
            if (name.empty()) return; // a key no script can name plays no part in the game
            event["key"] = name;
            event["down"] = raw.kind == Kind::KeyDown;
            break;
        }
        case Kind::Cancel:
            // Focus lost: the fingers the script holds are let go where they are.
            return;
        }
        _script["events"].push_back(std::move(event));
    });
}

void InputRecorder::Stop() {
    if (_listening) engine::Input::SetObserver({});
    _listening = false;
}

std::optional<std::string> InputRecorder::Save(const std::string& file) const {
    // One event a line, so two recordings compare line by line.
    std::string text = "{\"events\": [";
    const engine::Json& events = _script["events"];
    for (size_t i = 0; i < events.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + engine::Dump(events[i]);
    text += events.empty() ? "]}\n" : "\n]}\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file;
    out << text;
    out.flush();
    if (!out) return "cannot write " + file;
    return std::nullopt;
}

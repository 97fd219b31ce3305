/*
 * Turns a JSON document into a list of events in time order and feeds them to the input layer as
 * the run's time passes. Load reads a file and hands the document to Parse, which replaces the
 * stored list only after every event has passed its checks. Play moves a cursor through that list,
 * and Start hooks Play to the events phase of each frame. Key names are translated both ways by
 * the same rules, so a name written by KeyName reads back as the same key.
 */
#include "ReplayScript.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using Kind = ReplayScript::Event::Kind;

// Both lookups scan this table from the top, so the first match wins. Keep the size equal to the
// number of rows: a larger size would leave entries with an empty name at the end.
constexpr std::array<std::pair<std::string_view, engine::Key>, 20> kNamedKeys{{
    {"Space", engine::Key::Space},
    {"Enter", engine::Key::Enter},
    {"Escape", engine::Key::Escape},
    {"Tab", engine::Key::Tab},
    {"Backspace", engine::Key::Backspace},
    {"LeftShift", engine::Key::LeftShift},
    {"RightShift", engine::Key::RightShift},
    {"LeftCtrl", engine::Key::LeftCtrl},
    {"RightCtrl", engine::Key::RightCtrl},
    {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},
    {"Left", engine::Key::Left},
    {"Right", engine::Key::Right},
    {"F1", engine::Key::F1},
    {"F2", engine::Key::F2},
    {"F3", engine::Key::F3},
    {"F4", engine::Key::F4},
    {"F5", engine::Key::F5},
    {"F11", engine::Key::F11},
    {"F12", engine::Key::F12},
}};

// The window size is read for each event, so a resize during the run is followed. In a window 624
// pixels wide, against a reference width of 1248, the ratio is 0.5 and x 700 becomes 350.
engine::Vector2 ToScreen(float x, float y) {
    const float sx = static_cast<float>(engine::Screen::Width()) / engine::Screen::ReferenceWidth;
    const float sy = static_cast<float>(engine::Screen::Height()) / engine::Screen::ReferenceHeight;
    return {x * sx, y * sy};
}

} // namespace

// A single letter or digit is found by its offset, 'C' being A + 2, which relies on the key codes
// of A to Z and of 0 to 9 being consecutive. Longer names must match the table exactly, so "space"
// gives Unknown.
engine::Key ReplayScript::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z')
            return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z')
            return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9')
            return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (c - '0'));
    }
    for (const auto& [keyName, key] : kNamedKeys)
        if (keyName == name) return key;
    return engine::Key::Unknown;
}

std::string ReplayScript::KeyName(engine::Key key) {
    const int k = static_cast<int>(key);
    if (key >= engine::Key::A && key <= engine::Key::Z)
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(engine::Key::A))));
    if (key >= engine::Key::Num0 && key <= engine::Key::Num9)
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(engine::Key::Num0))));
    for (const auto& [keyName, named] : kNamedKeys)
        if (named == key) return std::string(keyName);
    return "";
}

std::optional<std::string> ReplayScript::Parse(const engine::Json& document) {
    if (!document.is_object() || !document.contains("events") || !document["events"].is_array())
        return "the script needs an \"events\" array";
    if (document["events"].size() > MAX_EVENTS)
        return "the script has more than " + std::to_string(MAX_EVENTS) + " events";
    std::vector<Event> events;
    size_t index = 0;
    for (const engine::Json& item : document["events"]) {
        const std::string where = "event " + std::to_string(index++) + ": ";
        if (!item.is_object() || !item.contains("t") || !item["t"].is_number())
            return where + "needs a time \"t\" in seconds";
        Event e;
        e.t = item["t"].get<double>();
        // A NaN would break the ordering the sort below depends on, and an infinite time would
        // never come due, leaving Finished false for good.
        if (!std::isfinite(e.t) || e.t < 0.0) return where + "time must be 0 or more";
        // The first of pointer, key, screenshot and quit that is present decides the kind, and the
        // others are ignored.
        if (item.contains("pointer")) {
            const auto phase = item["pointer"].is_string() ? item["pointer"].get<std::string>() : "";
            if (phase == "down")
                e.kind = Kind::PointerDown;
            else if (phase == "move")
                e.kind = Kind::PointerMove;
            else if (phase == "up")
                e.kind = Kind::PointerUp;
            else
                return where + "\"pointer\" is down, move or up";
            if (!item.contains("x") || !item.contains("y") || !item["x"].is_number() ||
                !item["y"].is_number())
                return where + "a pointer event needs \"x\" and \"y\"";
            // Read as doubles: a double beyond the float range does not convert.
            const double x = item["x"].get<double>(), y = item["y"].get<double>();
            // Written as "not within" because a NaN fails each comparison: testing for "greater
            // than" would let it through. The bound also makes the casts to float below well
            // defined.
            if (!(std::fabs(x) <= MAX_COORDINATE) || !(std::fabs(y) <= MAX_COORDINATE))
                return where + "position must be finite, within " +
                       std::to_string(static_cast<int>(MAX_COORDINATE)) + " pixels";
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
            if (item.contains("id")) {
                const engine::Json& id = item["id"];
                // Unsigned values are compared as unsigned, since 18446744073709551615 read as a
                // long long would come out as -1 and pass the range check. An event without an id
                // keeps 0.
                if (!id.is_number_integer() ||
                    (id.is_number_unsigned() && id.get<unsigned long long>() > INT_MAX) ||
                    (!id.is_number_unsigned() &&
                     (id.get<long long>() < INT_MIN || id.get<long long>() > INT_MAX)))
                    return where + "\"id\" is a whole number";
                e.id = id.get<int>();
            }
        } else if (item.contains("key")) {
            e.key =
                item["key"].is_string() ? KeyFromName(item["key"].get<std::string>()) : engine::Key::Unknown;
            if (e.key == engine::Key::Unknown) return where + "unknown key";
            // A key event that leaves out "down" counts as a press.
            const bool down =
                !item.contains("down") || (item["down"].is_boolean() && item["down"].get<bool>());
            e.kind = down ? Kind::KeyDown : Kind::KeyUp;
        } else if (item.contains("screenshot")) {
            if (!item["screenshot"].is_string() || item["screenshot"].get<std::string>().empty())
                return where + "\"screenshot\" names a file";
            e.kind = Kind::Screenshot;
            e.path = item["screenshot"].get<std::string>();
            // A script names its pictures, never where outside the run's folder they go.
            const std::filesystem::path path(e.path);
            // The path is compared part by part, so "a/../b.png" is refused while "a..b.png" is
            // accepted.
            if (path.is_absolute() || std::find(path.begin(), path.end(), "..") != path.end())
                return where + "\"screenshot\" is a relative path that stays inside the folder";
        } else if (item.contains("quit")) {
            e.kind = Kind::Quit;
        } else {
            return where + "is none of pointer, key, screenshot or quit";
        }
        events.push_back(std::move(e));
    }
    // Events of one time keep their written order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    // Reached only when the whole document is good; any earlier return leaves the previous list
    // and its cursor as they were. The cursor goes back to 0 so that a new script plays from its
    // start.
    _events = std::move(events);
    _next = 0;
    return std::nullopt;
}

std::optional<std::string> ReplayScript::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file;
    // Read up to one byte past the bound: a device such as /dev/zero never ends on its own.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags, which is the normal case here,
    // so only a real read error is tested. The count of bytes read then gives the true length.
    if (in.bad()) return "cannot read " + file;
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_FILE_BYTES)
        return file + ": larger than " + std::to_string(MAX_FILE_BYTES) + " bytes; not a replay script";
    std::string error;
    auto document = engine::Parse(text, &error);
    if (!document) return file + ": " + error;
    if (auto bad = Parse(*document)) return file + ": " + *bad;
    return std::nullopt;
}

// Feeds each event that has come due, not just one, so a long frame catches up in order: with
// events at 1.0, 1.1 and 1.2, a call at 1.15 feeds two and the next call starts at the third.
int ReplayScript::Play(double now) {
    int fed = 0;
    while (_next < _events.size() && _events[_next].t <= now) {
        // The event is a reference into the list, so a screenshot callback must not load or parse
        // another script into this object while it runs.
        const Event& e = _events[_next++];
        ++fed;
        switch (e.kind) {
        case Kind::PointerDown:
            engine::Input::PointerDown(e.id, ToScreen(e.x, e.y));
            break;
        case Kind::PointerMove:
            engine::Input::PointerMove(e.id, ToScreen(e.x, e.y));
            break;
        case Kind::PointerUp:
            engine::Input::PointerUp(e.id, ToScreen(e.x, e.y));
            break;
        case Kind::KeyDown:
            engine::Input::KeyDown(e.key);
            break;
        case Kind::KeyUp:
            engine::Input::KeyUp(e.key);
            break;
        case Kind::Screenshot:
            if (onScreenshot) onScreenshot(e.path);
            break;
        case Kind::Quit:
            engine::Runtime::RequestQuit();
            break;
        }
    }
    return fed;
}

// Stopping first keeps a second Start from leaving two hooks. The hook holds this object's
// address, so Stop must be called before the object goes away. The cursor is not rewound: playing
// resumes where it left off.
void ReplayScript::Start() {
    Stop();
    _hook = engine::Runtime::AddHook(engine::FramePhase::Events, [this] { Play(engine::Time::RealTimeD()); });
}

// A hook of -1 means none is installed, which makes repeated calls harmless.
void ReplayScript::Stop() {
    if (_hook >= 0) engine::Runtime::RemoveHook(_hook);
    _hook = -1;
}

#pragma once
// Plays the game on its own, as a player would: it reads the scene to decide (where the
// enemies are, where the laser points, where the screens' buttons and the floor's edges are)
// and acts only through the input layer: taps on the screens' buttons, pans that aim the
// laser, and the desktop keys that hold the controller's buttons. It taps Play, aims at the
// enemy of the step nearest the controller and walks it off the nearest edge of the floor
// (hopping over a ledge, trying another way at a wall), slashing any other enemy that comes
// into its swing. It names the moments worth a picture and stops when the level ends, or
// gives up after a bounded time on either clock.
#include "engine/input/Key.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <set>
#include <string>

struct AimGoal;

class DemoPlayer {
public:
    struct Options {
        double homeWait = 1.5;    // seconds on the home screen before Play
        double endWait = 1.5;     // seconds on the win or lose screen before stopping
        double giveUpAfter = 120; // seconds from the start, of run time or of the wall clock
        bool quitAtEnd = true;
        // The wall clock in seconds; the machine's steady clock unless a test stands in.
        std::function<double()> wallClock;
    };

    DemoPlayer() = default;
    explicit DemoPlayer(Options options) : _options(std::move(options)) {}
    ~DemoPlayer() { Stop(); }
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    // Plays on the runtime's frames from now on.
    void Start();
    void Stop();
    // One frame of play at run time `now`; Start calls it every frame.
    void Tick(double now);

    // "won", "lost", "unfinished" (gave up), or "" while playing.
    const std::string& Outcome() const { return _outcome; }
    // Called with "home", "play", "win" or "lose" once each, on the frame worth showing.
    std::function<void(const std::string& moment)> onMoment;

private:
    void Home(double now);
    void Play(double now);
    void End(double now, const char* outcome, const char* moment);
    void GiveUp(const std::string& why);
    void Moment(const char* name);
    bool AimAt(const AimGoal& goal);
    void Tap(glm::vec2 screen);
    void ReleasePointer();
    // Holds exactly these keys: the others go up, the new ones down.
    void HoldKeys(const std::set<engine::Key>& keys);
    double Wall() const;

    Options _options;
    int _hook = -1;
    double _startNow = -1.0;
    double _startWall = 0.0;
    int _lastState = -1;
    double _stateSince = 0.0;
    double _nextTap = 0.0;
    bool _tapDown = false;
    glm::vec2 _tapAt{0.0f};
    double _landedAt = -1.0;
    double _controlSince = -1.0;
    double _nextOrder = 0.0;
    double _slashUntil = -1.0;
    bool _pointerDown = false;
    bool _walkingOff = false;
    int _triedWays = 0;               // bits of the arrows that stalled
    const void* _walkEnemy = nullptr; // compared, never followed
    int _walkDirection = 0;
    double _walkCheckAt = 0.0;
    glm::vec3 _walkFrom{0.0f};
    float _lastY = 0.0f;
    glm::vec2 _pointer{0.0f}; // reference-screen pixels, whole numbers
    std::set<engine::Key> _keys;
    std::set<const void*> _usedSwitches; // compared, never followed
    std::string _outcome;
    std::string _moments;
};

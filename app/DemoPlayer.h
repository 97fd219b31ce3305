#pragma once
// Plays the game on its own: taps Play, aims the laser at the nearest enemy of the step by
// panning, and, holding it, walks it to the next enemy and slashes (or, when it is the last
// one, off the edge). It names the moments worth a picture and stops when the level ends.
#include <glm/vec3.hpp>

#include <functional>
#include <string>

struct AimGoal;

class DemoPlayer {
public:
    struct Options {
        double homeWait = 1.5;   // seconds on the home screen before Play
        double endWait = 1.5;    // seconds on the win or lose screen before stopping
        double giveUpAfter = 90; // seconds of play before calling it unfinished
        bool quitAtEnd = true;
    };

    DemoPlayer() = default;
    explicit DemoPlayer(Options options) : _options(options) {}
    ~DemoPlayer() { Stop(); }
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    // Plays on the runtime's frames from now on.
    void Start();
    void Stop();
    // One frame of play at real time `now`; Start calls it every frame.
    void Tick(double now);

    // "won", "lost", "unfinished" (gave up), or "" while playing.
    const std::string& Outcome() const { return _outcome; }
    // Called with "home", "play", "win" or "lose" once each, on the frame worth showing.
    std::function<void(const std::string& moment)> onMoment;

private:
    void Home(double now);
    void Play(double now);
    void End(double now, const char* outcome, const char* moment);
    void Moment(const char* name);
    bool AimAt(const AimGoal& goal);
    void ReleasePointer();

    Options _options;
    int _hook = -1;
    int _lastState = -1;
    double _stateSince = 0.0;
    double _playSince = -1.0;
    double _controlSince = -1.0;
    double _nextOrder = 0.0;
    bool _pointerDown = false;
    bool _walkingOff = false;
    int _walkDirection = 0;
    double _walkCheckAt = 0.0;
    glm::vec3 _walkFrom{0.0f};
    float _lastY = 0.0f;
    float _pointerX = 0.0f;
    float _pointerY = 0.0f;
    std::string _outcome;
    std::string _moments;
};

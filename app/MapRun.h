#pragma once
// One authored map played from the home screen, headless on the virtual clock, the same way
// every time: the map solutions are recorded in such a run (tools/record_solutions.cpp) and
// played back in one (the end-to-end tests), so a recorded event reaches the same frame.
#include "Src/Scripts/Game.h"

#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"

#include <string>

class MapRun {
public:
    static constexpr double DT = 1.0 / 60.0;

    // The kit and the game scene at the level that plays map `map` (level map + 1), on the
    // home screen, no frame run yet.
    explicit MapRun(int map);

    // The maps present in the resource store: Maps/Map0, Maps/Map1... up to the first gap.
    static int Count();
    // Where the solution of `map` lies below `folder`.
    static std::string SolutionFile(const std::string& folder, int map);

    Holvane::Game* game() const;
    // The game's state, None when the scene has no game.
    Holvane::Game::States State() const;
    // Runs frames until `done` or `seconds` of run time have passed.
    template <class F> void StepUntil(double seconds, F done) {
        for (double t = 0.0; t < seconds && !done(); t += h.Dt())
            h.Step();
    }
    bool Ended() const {
        return State() == Holvane::Game::States::Win || State() == Holvane::Game::States::Lose;
    }

    engine::test::Harness h{DT};
    engine::RecordingAdMediationService mediation;
    const int map;
};

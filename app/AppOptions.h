#pragma once
// The desktop app's command line.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    bool help = false;
    long frames = -1;          // stop after this many frames; -1: run until quit
    double fixedDt = 0.0;      // > 0: virtual clock advancing this much every frame
    std::optional<unsigned> seed;
    std::string dataDir;       // empty: the platform default
    std::string logLevel = "info";
    std::string scene;         // empty: the game scene
    std::string script;        // replay of timed input events; empty: none
    std::string record;        // where the run's input events go, as a replay; empty: nowhere
    std::string dump;          // report written at exit; empty: none
    bool demo = false;         // the scripted player plays the level
    std::string screenshots;   // folder for the demo's pictures; empty: none
    std::vector<std::string> extra; // options that later modules read (window size...)

    // Returns an error message on a bad command line, nothing when it parsed.
    static std::optional<std::string> Parse(int argc, char** argv, AppOptions& out);
    static std::string Usage();
};

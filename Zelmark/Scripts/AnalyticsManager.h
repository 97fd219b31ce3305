#pragma once
// The analytics manager as far as the game's start and finish of a level reach it: each
// accepted start opens a game record and each finish closes the last one.
#include "Zelmark/Scripts/BaseManager.h"

#include <string>
#include <vector>

namespace Holvane::Zelmark {

class AnalyticsManager : public BaseManager {
public:
    struct GameRecord {
        int level = 0;
        bool finished = false;
        bool levelComplete = false;
        std::string data; // JSON text
    };

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, const std::string& data);

    const std::vector<GameRecord>& Games() const { return _games; }

protected:
    void Awake() override;

private:
    std::vector<GameRecord> _games;
};

} // namespace Holvane::Zelmark

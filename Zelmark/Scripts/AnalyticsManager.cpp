#include "Zelmark/Scripts/AnalyticsManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<AnalyticsManager>("AnalyticsManager").Base<BaseManager>().Order(-15);

} // namespace

void AnalyticsManager::Awake() { RegisterSlot(this); }

void AnalyticsManager::OnGameStarted(int level) { _games.push_back({level, false, false, "{}"}); }

int AnalyticsManager::EventCount(const std::string& name) const {
    auto it = _eventCounts.find(name);
    return it == _eventCounts.end() ? 0 : it->second;
}

void AnalyticsManager::OnGameFinished(bool levelComplete, const std::string& data) {
    if (_games.empty()) return;
    GameRecord& game = _games.back();
    game.finished = true;
    game.levelComplete = levelComplete;
    game.data = data;
}

} // namespace Holvane::Zelmark

#pragma once
// The analytics manager as far as the game's start and finish of a level reach it: each
// accepted start opens a game record and each finish closes the last one.
#include "Zelmark/Scripts/BaseManager.h"

#include <optional>
#include <string>
#include <vector>

namespace Holvane::Zelmark {

class AnalyticsManager : public BaseManager {
public:
    // The attribution record: empty (texts null) until the install's deep-link answer fills it.
    struct TenjinData {
        bool is_init = false;
        std::optional<std::string> advertising_id;
        std::optional<std::string> ad_network;
        std::optional<std::string> campaign_id;
        std::optional<std::string> campaign_name;
        std::optional<std::string> site_id;
        std::optional<std::string> referrer;
        std::optional<std::string> deferred_deeplink_url;
        bool clicked_tenjin_link = false;
        bool is_first_session = false;
    };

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

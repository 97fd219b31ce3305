#pragma once
// Asks the player to rate the game with a row of stars: a rating at or above the threshold
// is done and leads to the store page, a lower one opens the improvement panel, closing is
// not done. Two stored flags keep it away once done (and, if configured, once shown).
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class UiImage;
class UiSprite;
} // namespace engine

namespace Holvane::Zelmark {

class HVRatePopup : public BaseManager {
public:
    struct StarButton {
        engine::Ref<engine::UiImage> image;
        engine::Ref<engine::Button> button;
    };

    static constexpr std::string_view RATE_POPUP_SHOWN = "RATE_POPUP_SHOWN";
    static constexpr std::string_view RATE_POPUP_DONE = "RATE_POPUP_DONE";

    // The star index preselected when opened without one.
    int initialValue = 0;
    // Counted from 1: the lowest rating that leads to the store page.
    int minValueForRedirect = 4;
    bool showOnce = false;
    // True when rated, false when closed.
    engine::Event<bool> onComplete;

    virtual void InitPopup(int initialValue = -1);
    virtual void InitButtons();
    virtual void Show(int initialValue = -1);
    virtual void SelectStar(int index, bool submit = true);
    virtual void Submit();
    // Opens only while the player's own tap is being handled.
    virtual void OpenStorePage();

    static bool GetRatePopupDone();
    static bool GetRatePopupShown();
    static void SetRatePopupDone(bool value);
    static void SetRatePopupShown(bool value);

    // The store's details page for this application.
    static std::string StorePageUrl();

protected:
    void Awake() final { OnCreated(); }
    virtual void OnCreated();
    void Hide();

private:
    friend class HVRatePopupFactory;
    static const bool _reflected;

    engine::Ref<engine::GameObject> _starsWindow;
    std::vector<StarButton> _bStars;
    engine::Ref<engine::Button> _bStarClose;
    engine::Ref<engine::GameObject> _improvementWindow;
    engine::Ref<engine::Button> _bImprovementSubmit;
    std::shared_ptr<const engine::UiSprite> _iEmptyStar;
    std::shared_ptr<const engine::UiSprite> _iStar;
    bool _inPlayerTap = false;
};

} // namespace Holvane::Zelmark

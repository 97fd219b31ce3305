/*
 * Runs the rating dialogue from opening to result. Show opens it unless a stored flag forbids
 * that, InitPopup resets the panels and paints the preselected stars, and a star tap goes through
 * SelectStar. A high rating submits, hides and opens the store page in one pass; a low one
 * switches panels and waits for the improvement button to submit. Closing raises onComplete with
 * false and leaves the done flag alone, so the popup can come back unless showOnce stops it.
 */
#include "Zelmark/Packages/RatePopup/HVRatePopup.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/AppInfo.h"
#include "engine/services/links/ILinkService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"

#include <string>

namespace Holvane::Zelmark {

namespace {

const auto starReg = engine::Reflect<HVRatePopup::StarButton>("HVRatePopup.StarButton")
                         .Field("image", &HVRatePopup::StarButton::image)
                         .Field("button", &HVRatePopup::StarButton::button);

} // namespace

// Registered from a static member's initializer because the private fields can be named there. The
// comma expression drops the registration's result and yields true.
const bool HVRatePopup::_reflected = (engine::Reflect<HVRatePopup>("HVRatePopup")
                                          .Base<BaseManager>()
                                          .Field("_starsWindow", &HVRatePopup::_starsWindow)
                                          .Field("_bStars", &HVRatePopup::_bStars)
                                          .Field("_bStarClose", &HVRatePopup::_bStarClose)
                                          .Field("_improvementWindow", &HVRatePopup::_improvementWindow)
                                          .Field("_bImprovementSubmit", &HVRatePopup::_bImprovementSubmit)
                                          .Field("_iEmptyStar", &HVRatePopup::_iEmptyStar)
                                          .Field("_iStar", &HVRatePopup::_iStar)
                                          .Field("initialValue", &HVRatePopup::initialValue)
                                          .Field("minValueForRedirect", &HVRatePopup::minValueForRedirect)
                                          .Field("showOnce", &HVRatePopup::showOnce)
                                          .Method("Show", &HVRatePopup::Show),
                                      true);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void HVRatePopup::OnCreated() {
    InitPopup(-1);
    InitButtons();
}

// A negative value stands for initialValue. Passing false for submit makes SelectStar only paint,
// so opening the popup never counts as a rating.
void HVRatePopup::InitPopup(int value) {
    SetActive(_starsWindow, true);
    SetActive(_improvementWindow, false);
    SelectStar(value < 0 ? initialValue : value, false);
}

// Runs from OnCreated, while Show repeats only InitPopup, so reopening does not add the listeners
// again. Unset buttons are skipped.
void HVRatePopup::InitButtons() {
    if (_bStarClose)
        _bStarClose->OnClick().AddListener(this, [this] {
            Hide();
            onComplete.Raise(false);
        });
    if (_bImprovementSubmit)
        _bImprovementSubmit->OnClick().AddListener(this, [this] {
            Hide();
            Submit();
        });
    for (size_t i = 0; i < _bStars.size(); ++i) {
        engine::Button* button = _bStars[i].button.Get();
        if (!button) continue;
        button->OnClick().AddListener(this, [this, i] {
            // SelectStar can also be called without a tap. The flag is up only during this call,
            // which is how OpenStorePage further down the same call chain tells the two apart.
            _inPlayerTap = true;
            SelectStar(static_cast<int>(i), true);
            _inPlayerTap = false;
        });
    }
}

void HVRatePopup::Show(int value) {
    if (GetRatePopupDone()) return;
    if (showOnce && GetRatePopupShown()) return;
    GetGameObject()->SetActive(true);
    // Comes after activation so that the requested value wins over the -1 of OnCreated, should
    // activation be what runs Awake.
    InitPopup(value);
    SetRatePopupShown(true);
}

// The index counts from 0 and the threshold from 1, hence the minus one. With minValueForRedirect
// at 4, index 2 (three stars) is below 3 and opens the improvement panel, while index 3 (four
// stars) goes on to the store.
void HVRatePopup::SelectStar(int index, bool submit) {
    for (size_t i = 0; i < _bStars.size(); ++i)
        if (engine::UiImage* image = _bStars[i].image.Get())
            image->SetSprite(static_cast<int>(i) <= index ? _iStar : _iEmptyStar);
    if (!submit) return;
    if (index < minValueForRedirect - 1) {
        SetActive(_improvementWindow, true);
        SetActive(_starsWindow, false);
        return;
    }
    Submit();
    Hide();
    OpenStorePage();
}

// Shared by both paths to a finished rating. The event is raised before the done flag is stored,
// so a listener called from it still reads the previous flag.
void HVRatePopup::Submit() {
    SetActive(_starsWindow, false);
    onComplete.Raise(true);
    SetRatePopupDone(true);
}

void HVRatePopup::Hide() { GetGameObject()->SetActive(false); }

// The store's details page on the web, which a desktop browser opens and a phone hands to its store app.
std::string HVRatePopup::StorePageUrl() {
    return "https://play.google.com/store/apps/details?id=" + std::string(engine::AppInfo::IDENTIFIER);
}

void HVRatePopup::OpenStorePage() {
    if (!_inPlayerTap) {
        engine::Log::Warning("[RatePopup] the store page opens only from the player's tap; not opened");
        return;
    }
    engine::ILinkService::Current().Open(StorePageUrl());
}

bool HVRatePopup::GetRatePopupDone() { return ADataManager::GetBool(RATE_POPUP_DONE, false); }
bool HVRatePopup::GetRatePopupShown() { return ADataManager::GetBool(RATE_POPUP_SHOWN, false); }
void HVRatePopup::SetRatePopupDone(bool value) { ADataManager::SetBool(RATE_POPUP_DONE, value); }
void HVRatePopup::SetRatePopupShown(bool value) { ADataManager::SetBool(RATE_POPUP_SHOWN, value); }

} // namespace Holvane::Zelmark

/*
 * Gives the game's components one static set of links to the central objects, filled by whichever
 * component is created while a link is still empty. Creation searches the scene roots one by one
 * and stops once the set is complete, so later components normally skip the search. Delayed calls
 * and keyboard input run as routines on the component, each holding its own copy of the action to
 * call.
 */
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/services/keyboard/IKeyboardService.h"

#include <utility>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<HVBehaviour>("HVBehaviour").Base<engine::Behaviour>();

constexpr float REFERENCE_WIDTH = 1248.0f;
constexpr float REFERENCE_HEIGHT = 2688.0f;

// Only an empty link is searched for, so the first match among the roots wins and a live link is
// never replaced.
template <class T> void Fill(engine::Ref<T>& link, const engine::GameObject& root) {
    if (!link) link = engine::Ref<T>(root.GetComponentInChildren<T>(true));
}

} // namespace

// A destroyed object makes its link read as null, so this can turn false again and the next
// component created repeats the search.
bool HVBehaviour::IsInit() { return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM; }

void HVBehaviour::OnCreated() {
    // Set before the early return because IsInit does not cover this link; each component created
    // refreshes it.
    HVMANAGER = engine::Ref<Zelmark::HVManager>(Zelmark::HVManager::instance());
    if (IsInit()) return;
    for (const engine::GameObject* root : engine::Runtime::ActiveScene().Roots()) {
        FillLinks(*root);
        // The central objects may sit under different roots, so the links are checked again after
        // each one.
        if (IsInit()) return;
    }
}

void HVBehaviour::FillLinks(const engine::GameObject& root) {
    Fill(GAME, root);
    Fill(DATAMANAGER, root);
    Fill(RESOURCESMANAGER, root);
    Fill(PLAYER, root);
    Fill(CAM, root);
}

void HVBehaviour::OnAppQuit() { isQuitting = true; }

void HVBehaviour::OnRemoved() {
    // The quit step must have run on this component first: the flag is kept per instance, and
    // without it a teardown at quit would count as a removal during play.
    if (!isQuitting) OnDestroyNotQuitting();
}

void HVBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
    if (!lambda) {
        engine::Log::Error("[HVBehaviour] InvokeCallback on " + Name() + " was given no action");
        return;
    }
    StartRoutine(CallbackRoutine(delay, std::move(lambda), unscaleTIme));
}

// The action is taken by value: the routine outlives the call that started it, so a reference
// could dangle by the time the wait ends.
engine::Routine HVBehaviour::CallbackRoutine(float delay, std::function<void()> lambda, bool unscaleTIme) {
    if (unscaleTIme)
        co_await engine::WaitRealtime(delay);
    else
        co_await engine::Wait(delay);
    lambda();
}

// A screen 624 pixels wide gives 0.5, and one 2496 wide gives 2.
float HVBehaviour::ScreenScaleW() { return static_cast<float>(engine::Screen::Width()) / REFERENCE_WIDTH; }

float HVBehaviour::ScreenScaleH() { return static_cast<float>(engine::Screen::Height()) / REFERENCE_HEIGHT; }

void HVBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, std::string text,
                               engine::KeyboardType keyboardType, bool autocorrection, bool multiline,
                               bool secure, bool alert, std::string textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(action);
    _keyboard = engine::IKeyboardService::Current().Open({.text = std::move(text),
                                                          .type = keyboardType,
                                                          .autocorrection = autocorrection,
                                                          .multiline = multiline,
                                                          .secure = secure,
                                                          .alert = alert,
                                                          .placeholder = std::move(textPlaceholder),
                                                          .characterLimit = characterLimit});
    // Without a keyboard there is nothing to wait for, and the action is never called.
    if (!_keyboard) return;
    // The routine keeps this call's keyboard and action, so a later call cannot take its result.
    StartRoutine(KeyboardRoutine(_keyboard, _keyboardAction));
}

engine::Routine HVBehaviour::KeyboardRoutine(std::shared_ptr<engine::OnScreenKeyboard> keyboard,
                                             std::function<void(const std::string&)> action) {
    while (keyboard->Active())
        co_await engine::NextFrame();
    // The loop ends for a cancelled input as well, so the status decides whether the text is
    // delivered; an empty action is skipped.
    if (keyboard->Status() == engine::KeyboardStatus::Done && action) action(keyboard->Text());
}

} // namespace Holvane

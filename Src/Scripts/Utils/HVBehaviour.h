#pragma once
// Base of every game component: shared links to the game's central objects, filled from
// the scene as components are created; a destruction step that tells a removal during
// play from the teardown at quit; a delayed call; the on-screen keyboard; screen scales.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/keyboard/OnScreenKeyboard.h"

#include <functional>
#include <memory>
#include <string>

namespace Holvane {

namespace Zelmark {
class HVManager;
}
class Cam;
class DataManager;
class Game;
class Player;
class ResourcesManager;

class HVBehaviour : public engine::Behaviour {
public:
    // The shared links; a link whose object was destroyed reads as null.
    Game* game() const { return GAME.Get(); }
    DataManager* dataManager() const { return DATAMANAGER.Get(); }
    ResourcesManager* resourcesManager() const { return RESOURCESMANAGER.Get(); }
    Zelmark::HVManager* hvManager() const { return HVMANAGER.Get(); }
    Player* player() const { return PLAYER.Get(); }
    Cam* cam() const { return CAM.Get(); }

    // Every link but HVMANAGER is set to a live object.
    static bool IsInit();

    // Calls `lambda` once, `delay` seconds later, counted in real time when `unscaleTIme`
    // (so it runs out at time scale 0) or in game time. Dropped if this component is
    // destroyed or deactivated first.
    void InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme);

    // The screen against the game's reference resolution of 1248 x 2688 pixels.
    static float ScreenScaleW();
    static float ScreenScaleH();

    // `action` gets the text once the user completes the input; a cancelled or lost input,
    // or a platform without an on-screen keyboard, calls nothing.
    void OpenKeyboard(std::function<void(const std::string&)> action, std::string text,
                      engine::KeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                      bool alert, std::string textPlaceholder, int characterLimit);

    // The engine's steps run the game's own, below.
    void Awake() final { OnCreated(); }
    void OnApplicationQuit() final { OnAppQuit(); }
    void OnDestroy() final { OnRemoved(); }

protected:
    // Subclasses that replace these run the base step first.
    virtual void OnCreated();
    virtual void OnAppQuit();
    virtual void OnRemoved();
    virtual void OnDestroyNotQuitting() {}

    static inline engine::Ref<Game> GAME;
    static inline engine::Ref<DataManager> DATAMANAGER;
    static inline engine::Ref<ResourcesManager> RESOURCESMANAGER;
    static inline engine::Ref<Zelmark::HVManager> HVMANAGER;
    static inline engine::Ref<Player> PLAYER;
    static inline engine::Ref<Cam> CAM;

    bool isQuitting = false;

private:
    static void FillLinks(const engine::GameObject& root);
    engine::Routine CallbackRoutine(float delay, std::function<void()> lambda, bool unscaleTIme);
    engine::Routine KeyboardRoutine(std::shared_ptr<engine::OnScreenKeyboard> keyboard,
                                    std::function<void(const std::string&)> action);

    std::shared_ptr<engine::OnScreenKeyboard> _keyboard;
    std::function<void(const std::string&)> _keyboardAction;
};

} // namespace Holvane

#pragma once
// A test fake of the social service: installs itself while it lives, holds each start
// until the test completes it, and plays the service's screens covering the game.
#include "engine/services/social/ISocialService.h"

#include <vector>

namespace engine {

class RecordingSocialService final : public ISocialService {
public:
    RecordingSocialService();
    ~RecordingSocialService() override;
    RecordingSocialService(const RecordingSocialService&) = delete;
    RecordingSocialService& operator=(const RecordingSocialService&) = delete;

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, HideHandler onHide) override;
    void ActivateApp() override { ++_activations; }

    void SetInitialized(bool initialized) { _initialized = initialized; }
    // Ends the pending starts: the service is initialised or not, then the completions run.
    void CompleteInit(bool initialized);
    // Runs the hide handlers given so far.
    void ShowGame(bool isGameShown);

    int InitCalls() const { return _initCalls; }
    int Activations() const { return _activations; }

private:
    bool _initialized = false;
    int _initCalls = 0;
    int _activations = 0;
    std::vector<std::function<void()>> _pending;
    std::vector<HideHandler> _hideHandlers;
};

} // namespace engine

/*
 * Plays a social service whose start waits for the test: Init queues completions, CompleteInit
 * sets the flag before running them, and ShowGame calls the hide handlers kept.
 */
#include "engine/services/social/RecordingSocialService.h"

namespace engine {

RecordingSocialService::RecordingSocialService() { SetCurrent(this); }

RecordingSocialService::~RecordingSocialService() {
    if (&Current() == this) SetCurrent(nullptr);
}

void RecordingSocialService::Init(std::function<void()> onInitComplete, HideHandler onHide) {
    ++_initCalls;
    _pending.push_back(std::move(onInitComplete));
    if (onHide) _hideHandlers.push_back(std::move(onHide));
}

void RecordingSocialService::CompleteInit(bool initialized) {
    _initialized = initialized;
    std::vector<std::function<void()>> pending;
    // Swapped out first, so a completion that calls Init again waits for the next CompleteInit
    // instead of growing the vector being looped over.
    pending.swap(_pending);
    for (auto& complete : pending)
        if (complete) complete();
}

void RecordingSocialService::ShowGame(bool isGameShown) {
    for (auto& handler : _hideHandlers)
        handler(isGameShown);
}

} // namespace engine

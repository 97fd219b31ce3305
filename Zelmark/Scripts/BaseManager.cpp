/*
 * Holds the one kit reference that all managers share, and runs OnDestroyNotQuitting on removal
 * unless OnAppQuit has already set the quitting flag.
 */
#include "Zelmark/Scripts/BaseManager.h"

#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<BaseManager>("BaseManager").Base<engine::Behaviour>();

} // namespace

engine::Ref<HVManager> BaseManager::HVMANAGER;

void BaseManager::SetHvManager(HVManager* manager) { HVMANAGER = engine::Ref<HVManager>(manager); }

void BaseManager::OnAppQuit() { isQuitting = true; }

void BaseManager::OnRemoved() {
    if (!isQuitting) OnDestroyNotQuitting();
}

} // namespace Holvane::Zelmark

/*
 * Keeps one UI callback for all backends and runs it on the calling backend's UI renderer; without
 * one, DrawUi does nothing.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

std::function<void(IUiRenderer&)>& UiSource() {
    static std::function<void(IUiRenderer&)> source;
    return source;
}

} // namespace

void RenderBackend::SetUiSource(std::function<void(IUiRenderer&)> source) { UiSource() = std::move(source); }

void RenderBackend::DrawUi() {
    if (UiSource()) UiSource()(Ui());
}

} // namespace engine

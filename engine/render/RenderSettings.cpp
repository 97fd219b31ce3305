/*
 * Keeps the two ambient colours in file-level variables that the static accessors read and write.
 * A hook registered at static initialisation calls Reset in the runtime's Reset phase, restoring
 * both defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr Color DefaultSky{0.52f, 0.56f, 0.64f, 1.0f};
constexpr Color DefaultGround{0.36f, 0.34f, 0.32f, 1.0f};
Color sky = DefaultSky;
Color ground = DefaultGround;

const int resetHook = Runtime::AddHook(FramePhase::Reset, [] { RenderSettings::Reset(); });

} // namespace

Color RenderSettings::AmbientSky() { return sky; }
Color RenderSettings::AmbientGround() { return ground; }

void RenderSettings::SetAmbient(Color s, Color g) {
    sky = s;
    ground = g;
}

void RenderSettings::Reset() {
    sky = DefaultSky;
    ground = DefaultGround;
}

} // namespace engine

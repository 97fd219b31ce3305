#pragma once
// Clips, controllers and rigs read from the resource store (assets/Resources/<path>.json) once
// and shared. A missing or malformed asset logs "[Animation] ..." and gives null.
#include "engine/animation/animator/AnimationClip.h"
#include "engine/animation/animator/AnimatorController.h"
#include "engine/animation/rig/RigDescription.h"

#include <memory>
#include <string>

namespace engine {

class AnimationAssets {
public:
    static std::shared_ptr<const AnimationClip> Clip(const std::string& path);
    static std::shared_ptr<const AnimatorController> Controller(const std::string& path);
    static std::shared_ptr<const RigDescription> Rig(const std::string& path);
    // Drops the cache, so edited files are read again.
    static void Forget();
    // The store's root; tests point it at a folder of their own.
    static void SetRoot(std::string root);
    static const std::string& Root();
};

} // namespace engine

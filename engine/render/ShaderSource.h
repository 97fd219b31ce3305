#pragma once
// GLSL bodies kept to what both GLSL 3.30 core and GLSL ES 3.00 accept; the version line
// is put in front for the context at hand.
#include <string>

namespace engine {

class ShaderSource {
public:
    ShaderSource() = delete;

    static std::string Header(bool es);

    static const char* LitVertex();
    static const char* LitFragment();
    static const char* DynamicVertex();
    static const char* DynamicFragment();
    static const char* SkyVertex();
    static const char* SkyFragment();
    static const char* UiVertex();
    static const char* UiFragment();
};

} // namespace engine

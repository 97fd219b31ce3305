#pragma once
// Base component of the bonus package, with plain device-preference accessors that, unlike
// the game's store, add no version suffix to the key.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include <string>

namespace Holvane {

class Module : public HVBehaviour {
public:
    static int GetInt(const std::string& name, int defaultValue);
    static void SetInt(const std::string& name, int value);
    static float GetFloat(const std::string& name, float defaultValue);
    static void SetFloat(const std::string& name, float value);
    static std::string GetString(const std::string& name, const std::string& defaultValue);
    static void SetString(const std::string& name, const std::string& value);
};

} // namespace Holvane

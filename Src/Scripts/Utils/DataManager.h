#pragma once
// The game's values kept on the device between runs: the level, the controller's level,
// the skin buttons' states and the special controllers' flags. Every operation is one
// read or write of the kit's store; nothing is held here.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace Holvane {

class DataManager : public HVBehaviour {
public:
    static inline const std::string PSEUDO = "PSEUDO";
    static inline const std::string LEVEL = "LEVEL";
    static inline const std::string NUMCHARACTER = "NUMCHARACTER";
    static inline const std::string GAMEPADLEVEL = "GAMEPADLEVEL";
    static inline const std::string COLOR_SKINS_STATE = "COLOR_SKINS_STATE";
    static inline const std::string SPECIAL_SKINS_STATE = "SPECIAL_SKINS_STATE";
    static inline const std::string POINTER_SKINS_STATE = "POINTER_SKINS_STATE";
    static inline const std::string TEST_CONTROLLER = "TEST_CONTROLLER";

    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr int DEFAULT_GAMEPAD_LEVEL = 1;

    int GetLevel() const;
    // Stores the next level and returns it.
    int NextLevel();
    // Stores the previous level, never below DEFAULT_LEVEL, and returns it.
    int PrevLevel();

    int GetGamepadLevel() const;
    void SetGamepadLevel(int level);
    // A special controller's unlock, under its own key ("Special1" ... "Special4").
    int GetGamepadUnlock(std::string_view key) const;
    void SetGamepadUnlock(std::string_view key, int value);
    // Whether the free try of a special controller has been used.
    bool IsControllerTested(std::string_view controller) const;
    void SetControllerTested(std::string_view controller);

    // One button state per skin button, in button order.
    std::vector<int> GetColorSkinState() const;
    std::vector<int> GetSpecialSkinState() const;
    std::vector<int> GetPointerSkinsState() const;
    void SetColorSkinsState(const std::vector<int>& states);
    void SetSpecialSkinsState(const std::vector<int>& states);
    void SetPointerSkinsState(const std::vector<int>& states);

    std::string GetPseudo() const;
    void SetPseudo(std::string_view pseudo);
    int GetNumCharacter() const;
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    // Character 0 is always unlocked, and is stored so by every query.
    bool IsUnlockNumCharacter(int num);
};

} // namespace Holvane

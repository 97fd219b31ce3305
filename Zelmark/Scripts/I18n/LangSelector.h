#pragma once
// One language button of the settings window's list: shows the language's flag and, when
// pressed, makes it the player's language.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class UiImage;
} // namespace engine

namespace Holvane::Zelmark {

class LangSelector : public engine::Behaviour {
public:
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::UiImage> icon;

    // Replaces the button's earlier action: set `lang`, then run `onChoose` when given.
    void Init(const std::string& lang, std::function<void()> onChoose = {});
    const std::string& Lang() const { return _lang; }

private:
    static const bool _reflected;
    std::string _lang;
};

} // namespace Holvane::Zelmark

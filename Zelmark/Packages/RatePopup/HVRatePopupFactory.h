#pragma once
// Builds a rate popup from code: a stars panel with its close button and an improvement
// panel with its submit button. The popup is closed until shown.
namespace engine {
class GameObject;
}

namespace Holvane::Zelmark {

class HVRatePopup;

class HVRatePopupFactory {
public:
    static HVRatePopup* Create(engine::GameObject* parent, int starCount = 5);
};

} // namespace Holvane::Zelmark

#pragma once
// Builds the standard widgets from code with the studio's default look, sized for the
// reference resolution (1248 x 2688). Each returns the widget's main component; its
// object is named `name` under `parent`.
#include "engine/core/Color.h"
#include "engine/ui/Canvas.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Button;
class Dropdown;
class GameObject;
class UiImage;
class InputField;
class ScrollRect;
class Slider;
class UiSprite;
class Text;
class Toggle;

class UiFactory {
public:
    // Screen space: with a scaler at the reference resolution, matching width.
    static Canvas* CreateCanvas(const std::string& name,
                                Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpace);
    // A rounded panel that fills its parent.
    static UiImage* CreatePanel(GameObject* parent, const std::string& name, const Color& color);
    static UiImage* CreateImage(GameObject* parent, const std::string& name,
                                std::shared_ptr<const UiSprite> sprite, glm::vec2 size);
    static Text* CreateText(GameObject* parent, const std::string& name, const std::string& text,
                            float fontSize = 56.0f);
    static Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label);
    static Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label);
    static Slider* CreateSlider(GameObject* parent, const std::string& name);
    static Dropdown* CreateDropdown(GameObject* parent, const std::string& name,
                                    const std::vector<std::string>& options);
    static InputField* CreateInputField(GameObject* parent, const std::string& name,
                                        const std::string& placeholder);
    // A vertical list: its content (ScrollRect::Content) stacks its children and grows
    // with them; add rows under the content.
    static ScrollRect* CreateScrollView(GameObject* parent, const std::string& name);
};

} // namespace engine

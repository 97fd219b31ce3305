#pragma once
// A choice among options. The caption shows the chosen option; a tap opens a list of
// the options under the dropdown (above it when there is no room below), and a tap on
// an option or outside the list closes it.
#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiImage;
class UiSprite;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const UiSprite> image;
    };

    const std::vector<OptionData>& Options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Removes every option; the value becomes 0 without a change event.
    void ClearOptions();

    int Value() const { return _value; }
    // Clamped to the options; raises the change only when the value really changes,
    // also from code.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Event<int>& OnValueChanged() { return _onValueChanged; }

    Text* CaptionText() const { return _caption.Get(); }
    void SetCaptionText(Text* text);
    UiImage* CaptionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(UiImage* image);
    // The caption shows the current option.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The open list (its children are the options, in order), or null.
    GameObject* List() const { return _list.Get(); }

    // The look of the list it builds, in canvas units.
    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float height) { _itemHeight = height; }
    void SetListColors(const Color& background, const Color& chosen, const Color& text);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Clamp(int value) const;
    void Set(int value, bool notify);

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _caption;
    Ref<UiImage> _captionImage;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
    float _itemHeight = 120.0f;
    Color _listColor{0.16f, 0.17f, 0.21f, 1.0f};
    Color _chosenColor{0.30f, 0.45f, 0.85f, 1.0f};
    Color _textColor = Color::White;
    Event<int> _onValueChanged;
};

} // namespace engine

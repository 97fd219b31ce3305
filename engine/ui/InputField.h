#pragma once
// An editable single line of text. Selecting it gives it focus; typed text and editing
// keys arrive through the event system while it is selected. Enter (or losing the
// selection) ends the edit; Escape restores the text it had when the edit began.
#include "engine/core/Event.h"
#include "engine/ui/IKeyboardHandler.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Text;

class InputField : public Selectable, public IKeyboardHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    const std::string& GetText() const { return _text; }
    // Filtered by the content type and the character limit; raises the change only when
    // the text really changes, also from code.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }

    // The text component that shows the text (its colour is the text's colour).
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    // Shown while the text is empty.
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type);
    // Code points; 0 for no limit.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit);

    bool IsFocused() const { return _focused; }
    void ActivateInputField() { Select(); }
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view text) override;
    void OnKey(Key key) override;
    bool WantsText() const override { return _focused; }
    void OnDisable() override;

private:
    std::string Filter(std::string_view text) const;
    void Apply(std::string text, bool notify);
    void Show();
    void EndEdit();

    std::string _text;
    std::string _textAtFocus;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    ContentType _contentType = ContentType::Standard;
    int _limit = 0;
    bool _focused = false;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
};

} // namespace engine

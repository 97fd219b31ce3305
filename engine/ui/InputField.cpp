/*
 * Holds the text of an input field and edits it at its end. Typed text, keys and setters all pass
 * through Apply, which filters the new value, stores it, refreshes the display and raises the
 * change event if asked to. Selecting the object starts an edit; deselecting, disabling, Enter and
 * Escape finish it through EndEdit. The caret exists only in the displayed text, not in the stored
 * one.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const auto regContent = ReflectEnum<InputField::ContentType>("InputField.ContentType")
                            .Value("Standard", InputField::ContentType::Standard)
                            .Value("IntegerNumber", InputField::ContentType::IntegerNumber)
                            .Value("DecimalNumber", InputField::ContentType::DecimalNumber);
// The text property is bound to the silent setter, so setting it raises no change event, while the
// SetText method does.
const auto reg = Reflect<InputField>("InputField")
                     .Base<Selectable>()
                     .Property(
                         "textComponent", [](const InputField& f) { return Ref<Text>(f.TextComponent()); },
                         [](InputField& f, Ref<Text> t) { f.SetTextComponent(t.Get()); })
                     .Property(
                         "placeholder", [](const InputField& f) { return Ref<Graphic>(f.Placeholder()); },
                         [](InputField& f, Ref<Graphic> g) { f.SetPlaceholder(g.Get()); })
                     .Property("contentType", &InputField::GetContentType, &InputField::SetContentType)
                     .Property("characterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
                     .Property("text", &InputField::GetText, &InputField::SetTextWithoutNotify)
                     .Method("SetText", &InputField::SetText);

// UTF-8 bytes of the form 10xxxxxx continue a character: in C3 A9 the second byte is one.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Shown after the text while it has focus.
constexpr const char* kCaret = "|";
} // namespace

// Drops unwanted characters rather than refusing the whole text: as a decimal number "-1.2.3"
// becomes "-1.23", as an integer "1.5" becomes "15". A minus counts only in first place. Line
// breaks are dropped for each content type.
std::string InputField::Filter(std::string_view text) const {
    std::string out;
    int count = 0;
    bool dot = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') continue;
        if (_contentType != ContentType::Standard) {
            bool digit = c >= '0' && c <= '9';
            bool sign = c == '-' && out.empty();
            bool point = _contentType == ContentType::DecimalNumber && c == '.' && !dot;
            if (!digit && !sign && !point) continue;
            dot = dot || point;
        }
        // Only a character's first byte counts towards the limit, so the text is cut between
        // characters and not inside one. A limit of 0 means none.
        if (!IsContinuation(c)) {
            if (_limit > 0 && count == _limit) break;
            ++count;
        }
        out += c;
    }
    return out;
}

void InputField::Apply(std::string text, bool notify) {
    text = Filter(text);
    // Compared after filtering, so a rejected key press neither redraws nor raises an event.
    if (text == _text) return;
    _text = std::move(text);
    Show();
    if (notify) {
        // Raised with a copy, so a handler that sets the text again does not alter the value being
        // passed.
        std::string value = _text;
        _onValueChanged.Raise(value);
    }
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Show() {
    if (Text* t = _textComponent.Get()) {
        // Rich text is switched off so that typed markup shows as plain characters.
        t->SetSupportRichText(false);
        t->SetText(_focused ? _text + kCaret : _text);
    }
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Show();
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    // Runs the present text through the new rule; listeners hear of it only if it changes.
    SetText(_text);
}

void InputField::SetCharacterLimit(int limit) {
    _limit = limit < 0 ? 0 : limit;
    SetText(_text);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    // A repeated select must not overwrite the text that Escape goes back to.
    if (!IsInteractable() || _focused) return;
    _focused = true;
    _textAtFocus = _text;
    Show();
}

void InputField::EndEdit() {
    // Several paths lead here; the flag lets only the first one raise the end event. It is cleared
    // before Show, which then leaves out the caret, and before the event, so a handler that
    // deselects does not end the edit twice.
    if (!_focused) return;
    _focused = false;
    Show();
    std::string value = _text;
    _onEndEdit.Raise(value);
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    EndEdit();
}

void InputField::DeactivateInputField() {
    if (EventSystem::SelectedObject() == _gameObject)
        EventSystem::SetSelectedObject(nullptr); // ends the edit through the deselect
    else
        EndEdit();
}

void InputField::OnTextInput(std::string_view text) {
    // The joined text is filtered as a whole, since sign, point and limit depend on what is
    // already there.
    if (_focused && IsInteractable()) SetText(_text + std::string(text));
}

void InputField::OnKey(Key key) {
    if (!_focused || !IsInteractable()) return;
    switch (key) {
    case Key::Backspace: {
        if (_text.empty()) return;
        // Steps back over continuation bytes to remove one whole character: with bytes 61 C3 A9,
        // end goes from 2 to 1 and "a" remains.
        size_t end = _text.size() - 1;
        while (end > 0 && IsContinuation(_text[end]))
            --end;
        SetText(_text.substr(0, end));
        return;
    }
    case Key::Enter:
        DeactivateInputField();
        return;
    case Key::Escape:
        // Restored while still focused, so the end event carries the old text.
        SetText(_textAtFocus);
        DeactivateInputField();
        return;
    default:
        return; // the caret stays at the end
    }
}

void InputField::OnDisable() {
    // A field disabled in mid-edit still reports its end and loses the caret.
    EndEdit();
    Selectable::OnDisable();
}

} // namespace engine

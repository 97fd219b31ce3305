/*
 * Keeps the options and the index of the chosen one, shows that option in a caption text and
 * image, and builds the open list out of plain UI objects. A new value goes through Set, which
 * clamps it, stores it, refreshes the caption and then raises the event. Show creates the rows and
 * a full-screen blocker under the root canvas and Hide destroys them, so the rows reflect the
 * options as they were at opening.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>

namespace engine {

namespace {
const auto regOption = Reflect<Dropdown::OptionData>("Dropdown.OptionData")
                           .Field("text", &Dropdown::OptionData::text)
                           .Field("image", &Dropdown::OptionData::image);
// Written through the silent setter, the value property raises no event, and it is clamped against
// the options present at that moment.
const auto reg = Reflect<Dropdown>("Dropdown")
                     .Base<Selectable>()
                     .Property(
                         "captionText", [](const Dropdown& d) { return Ref<Text>(d.CaptionText()); },
                         [](Dropdown& d, Ref<Text> t) { d.SetCaptionText(t.Get()); })
                     .Property(
                         "captionImage", [](const Dropdown& d) { return Ref<UiImage>(d.CaptionImage()); },
                         [](Dropdown& d, Ref<UiImage> i) { d.SetCaptionImage(i.Get()); })
                     .Property("options", &Dropdown::Options, &Dropdown::SetOptions)
                     .Property("value", &Dropdown::Value, &Dropdown::SetValueWithoutNotify)
                     .Property("itemHeight", &Dropdown::ItemHeight, &Dropdown::SetItemHeight)
                     .Method("SetValue", &Dropdown::SetValue);

constexpr float kListPadding = 12.0f;

// Inactive objects get no UI events, so switching it off first cuts off its handlers whenever the
// destruction itself happens. Clearing the reference makes IsExpanded false at once.
void Remove(Ref<GameObject>& o) {
    if (GameObject* g = o.Get()) {
        g->SetActive(false);
        Object::Destroy(g);
    }
    o = nullptr;
}
} // namespace

// With three options 7 becomes 2 and -1 becomes 0. Empty is handled apart because std::clamp needs
// an upper bound not below the lower one, and here it would be -1.
int Dropdown::Clamp(int value) const {
    return _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    int v = Clamp(value);
    if (v == _value) return;
    _value = v;
    RefreshShownValue();
    if (notify) _onValueChanged.Raise(v);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // Must come before the refresh: a shorter list can leave _value past its end, and Set clamps
    // it first. With _value 4 and two new options it becomes 1 and listeners hear of it.
    Set(_value, true);
    // Set returns early when the index stays the same, yet the option behind it may have a new
    // text or image.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts)
        _options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
    _caption = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(UiImage* image) {
    _captionImage = image;
    RefreshShownValue();
}

void Dropdown::SetListColors(const Color& background, const Color& chosen, const Color& text) {
    _listColor = background;
    _chosenColor = chosen;
    _textColor = text;
}

// Relies on _value being a valid index whenever there are options. With none the text is emptied,
// and an option without an image switches the caption image off.
void Dropdown::RefreshShownValue() {
    const OptionData* option = _options.empty() ? nullptr : &_options[_value];
    if (Text* t = _caption.Get()) t->SetText(option ? option->text : "");
    if (UiImage* i = _captionImage.Get()) {
        i->SetSprite(option ? option->image : nullptr);
        i->SetEnabled(option && option->image);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || _options.empty()) return;
    Canvas* canvas = _gameObject->GetComponentInParent<Canvas>();
    if (!canvas) return;
    GameObject* root = canvas->RootCanvas()->GetGameObject();
    Transform* rootTransform = root->GetTransform();

    // A transparent sheet over everything: a tap outside the list closes it.
    GameObject* blocker = GameObject::Create("Dropdown Blocker", root);
    RectTransform::Of(blocker)->Stretch();
    blocker->AddComponent<UiImage>()->SetColor(Color::Clear);
    blocker->AddComponent<Button>()->OnClick().AddListener(this, [this] { Hide(); });
    _blocker = blocker;

    // The list will be a child of the root canvas, so the corners are taken into the root's local
    // space.
    auto corners = RectTransform::Of(_gameObject)->WorldCorners();
    glm::vec3 lowerLeft = rootTransform->InverseTransformPoint(corners[0]);
    glm::vec3 upperLeft = rootTransform->InverseTransformPoint(corners[1]);
    float width = rootTransform->InverseTransformPoint(corners[3]).x - lowerLeft.x;
    float height = kListPadding * 2.0f + _itemHeight * static_cast<float>(_options.size());
    const Rect& canvasRect = RectTransform::Of(root)->GetRect();
    // Below wins if it fits or if above does not fit either. On a canvas from -500 to 500, with
    // dropdown edges at -200 and -100 and three rows of 120 (height 384), below would reach -584
    // and above only 284, so the list opens upwards.
    bool below =
        lowerLeft.y - height >= canvasRect.y || upperLeft.y + height > canvasRect.y + canvasRect.height;

    GameObject* list = GameObject::Create("Dropdown List", root);
    auto* listRect = RectTransform::Of(list);
    listRect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, below ? 1.0f : 0.0f},
                  below ? glm::vec2(lowerLeft.x, lowerLeft.y) : glm::vec2(upperLeft.x, upperLeft.y),
                  {width, height});
    auto* background = list->AddComponent<UiImage>();
    background->SetSprite(UiSprites::RoundedRect());
    background->SetType(UiImage::Type::Sliced);
    background->SetColor(_listColor);
    _list = list;

    Text* caption = _caption.Get();
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + _options[i].text, list);
        auto* rect = RectTransform::Of(item);
        // Rows are placed by their centres, measured down from the list's top: at the default
        // height row 0 sits at -72 and row 1 at -192. The negative width leaves the padding free
        // on both sides.
        rect->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                  {0.0f, -kListPadding - _itemHeight * (static_cast<float>(i) + 0.5f)},
                  {-kListPadding * 2.0f, _itemHeight});
        auto* image = item->AddComponent<UiImage>();
        image->SetSprite(UiSprites::RoundedRect());
        image->SetType(UiImage::Type::Sliced);
        image->SetColor(static_cast<int>(i) == _value ? _chosenColor : Color::Clear);
        int index = static_cast<int>(i);
        item->AddComponent<Button>()->OnClick().AddListener(this, [this, index] {
            // Closed before the value changes, so a listener already finds IsExpanded false.
            Hide();
            SetValue(index);
        });
        GameObject* label = GameObject::Create("Text", item);
        auto* labelRect = RectTransform::Of(label);
        labelRect->Stretch();
        labelRect->SetOffsetMin({24.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->SetText(_options[i].text);
        text->SetColor(_textColor);
        text->SetFontSize(caption ? caption->FontSize() : _itemHeight * 0.45f);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    Remove(_list);
    Remove(_blocker);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under the dropdown, so it would stay on screen if
    // it were not removed here.
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

} // namespace engine

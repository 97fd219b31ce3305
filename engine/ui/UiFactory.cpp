/*
 * Assembles widgets as small trees of objects: a root of fixed or stretched size, child objects
 * for the visible parts, and the main component, which is then told which child plays which part.
 * The helpers at the top cover the repeated steps of sizing, rounded backgrounds, insets and
 * labels. Decorative parts are taken out of raycasts, so that a press reaches the control under
 * them. Sizes are canvas units, and child positions are mostly given as anchors, so parts follow
 * their root when it is resized.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

const Color kAccent{0.24f, 0.52f, 0.96f, 1.0f};
const Color kField{0.95f, 0.96f, 0.98f, 1.0f};
const Color kInk{0.13f, 0.14f, 0.18f, 1.0f};
const Color kHint{0.55f, 0.57f, 0.62f, 1.0f};

GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Of(o)->SetSizeDelta(size);
    return o;
}

UiImage* Rounded(GameObject* o, const Color& color) {
    auto* image = o->AddComponent<UiImage>();
    image->SetSprite(UiSprites::RoundedRect());
    image->SetType(UiImage::Type::Sliced);
    image->SetColor(color);
    return image;
}

// Fills the parent less an inset on each side.
void Inset(GameObject* o, float left, float bottom, float right, float top) {
    auto* rt = RectTransform::Of(o);
    rt->Stretch();
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-right, -top});
}

// The label fills its parent; callers that need room beside it narrow it afterwards. It ignores
// raycasts so that it does not take the press meant for the control behind it.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, const Color& color,
            TextAnchor alignment) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Of(o)->Stretch();
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(52.0f);
    t->SetColor(color);
    t->SetAlignment(alignment);
    t->SetRaycastTarget(false);
    return t;
}

} // namespace

Canvas* UiFactory::CreateCanvas(const std::string& name, Canvas::RenderMode mode) {
    GameObject* o = GameObject::Create(name);
    RectTransform::Of(o);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SetRenderMode(mode);
    // Only a screen-space canvas is given a scaler. The fit to the screen comes last, when the
    // mode and the scaler are in place.
    if (mode == Canvas::RenderMode::ScreenSpace) o->AddComponent<CanvasScaler>();
    canvas->FitScreen();
    return canvas;
}

UiImage* UiFactory::CreatePanel(GameObject* parent, const std::string& name, const Color& color) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Of(o)->Stretch();
    return Rounded(o, color);
}

// The type stays Simple and the aspect is not preserved, so the sprite is stretched to `size`
// whatever its own proportions.
UiImage* UiFactory::CreateImage(GameObject* parent, const std::string& name,
                                std::shared_ptr<const UiSprite> sprite, glm::vec2 size) {
    auto* image = Child(parent, name, size)->AddComponent<UiImage>();
    image->SetSprite(std::move(sprite));
    return image;
}

Text* UiFactory::CreateText(GameObject* parent, const std::string& name, const std::string& text,
                            float fontSize) {
    // The box is 800 wide, and 1.4 times the font size leaves room for one line: 56 gives a height
    // of about 78.
    auto* t = Child(parent, name, {800.0f, fontSize * 1.4f})->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    return t;
}

// The background sits on the button's own object, so unlike the toggle and the slider no separate
// target graphic is named.
Button* UiFactory::CreateButton(GameObject* parent, const std::string& name, const std::string& label) {
    GameObject* o = Child(parent, name, {480.0f, 160.0f});
    Rounded(o, kAccent);
    auto* button = o->AddComponent<Button>();
    Label(o, "Text", label, Color::White, TextAnchor::MiddleCenter);
    return button;
}

Toggle* UiFactory::CreateToggle(GameObject* parent, const std::string& name, const std::string& label) {
    GameObject* o = Child(parent, name, {480.0f, 120.0f});
    auto* toggle = o->AddComponent<Toggle>();
    GameObject* box = GameObject::Create("Background", o);
    // Anchored and pivoted at the middle of the left edge: a 96 square in the 120 high row, with
    // 12 free above and below.
    RectTransform::Of(box)->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f});
    toggle->SetTargetGraphic(Rounded(box, kField));
    GameObject* check = GameObject::Create("Checkmark", box);
    // Leaves the mark a 72 square inside the 96 box.
    Inset(check, 12.0f, 12.0f, 12.0f, 12.0f);
    auto* mark = check->AddComponent<UiImage>();
    mark->SetSprite(UiSprites::Check());
    mark->SetColor(kAccent);
    mark->SetRaycastTarget(false);
    // SetGraphic applies the current value at once. A new toggle is on, so the mark starts opaque.
    toggle->SetGraphic(mark);
    Text* text = Label(o, "Label", label, Color::White, TextAnchor::MiddleLeft);
    // Starts the label 24 to the right of the 96 wide box.
    RectTransform::Of(text->GetGameObject())->SetOffsetMin({120.0f, 0.0f});
    return toggle;
}

Slider* UiFactory::CreateSlider(GameObject* parent, const std::string& name) {
    GameObject* o = Child(parent, name, {600.0f, 80.0f});
    auto* slider = o->AddComponent<Slider>();
    GameObject* background = GameObject::Create("Background", o);
    // The anchors span 30% to 70% of the height, so the track is a band 32 high in the 80 high
    // control. The fill area below takes the same band, which keeps the fill on top of the track.
    RectTransform::Of(background)->Set({0.0f, 0.3f}, {1.0f, 0.7f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Rounded(background, kField);
    GameObject* fillArea = GameObject::Create("Fill Area", o);
    RectTransform::Of(fillArea)->Set({0.0f, 0.3f}, {1.0f, 0.7f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    GameObject* fill = GameObject::Create("Fill", fillArea);
    // Both x anchors and the width are 0, so the fill is empty until the slider is given its
    // rectangle.
    RectTransform::Of(fill)->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Rounded(fill, kAccent)->SetRaycastTarget(false);
    GameObject* slide = GameObject::Create("Handle Slide Area", o);
    // The inset of 40 is half the handle's width of 80. With the handle's centre at either end of
    // this area, its edge just meets the control's edge; change the two together.
    Inset(slide, 40.0f, 0.0f, 40.0f, 0.0f);
    GameObject* handle = GameObject::Create("Handle", slide);
    RectTransform::Of(handle)->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 0.0f});
    auto* knob = handle->AddComponent<UiImage>();
    knob->SetSprite(UiSprites::Circle());
    slider->SetTargetGraphic(knob);
    slider->SetFillRect(RectTransform::Of(fill));
    slider->SetHandleRect(RectTransform::Of(handle));
    return slider;
}

Dropdown* UiFactory::CreateDropdown(GameObject* parent, const std::string& name,
                                    const std::vector<std::string>& options) {
    GameObject* o = Child(parent, name, {600.0f, 140.0f});
    Rounded(o, kField);
    auto* dropdown = o->AddComponent<Dropdown>();
    Text* caption = Label(o, "Label", "", kInk, TextAnchor::MiddleLeft);
    // The arrow's centre is 60 from the right edge and it is 64 wide, so it covers 28 to 92. The
    // caption's right inset of 110 leaves a gap of 18 before it.
    Inset(caption->GetGameObject(), 32.0f, 0.0f, 110.0f, 0.0f);
    GameObject* arrow = GameObject::Create("Arrow", o);
    RectTransform::Of(arrow)->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {-60.0f, 0.0f}, {64.0f, 64.0f});
    auto* arrowImage = arrow->AddComponent<UiImage>();
    arrowImage->SetSprite(UiSprites::ArrowDown());
    arrowImage->SetColor(kInk);
    arrowImage->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(options);
    return dropdown;
}

InputField* UiFactory::CreateInputField(GameObject* parent, const std::string& name,
                                        const std::string& placeholder) {
    GameObject* o = Child(parent, name, {600.0f, 140.0f});
    Rounded(o, kField);
    auto* field = o->AddComponent<InputField>();
    Text* hint = Label(o, "Placeholder", placeholder, kHint, TextAnchor::MiddleLeft);
    Inset(hint->GetGameObject(), 32.0f, 0.0f, 32.0f, 0.0f);
    Text* text = Label(o, "Text", "", kInk, TextAnchor::MiddleLeft);
    // The same inset as the placeholder's, so typed text begins exactly where the hint did.
    Inset(text->GetGameObject(), 32.0f, 0.0f, 32.0f, 0.0f);
    // A long entry runs on past the rectangle in one line instead of wrapping.
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

ScrollRect* UiFactory::CreateScrollView(GameObject* parent, const std::string& name) {
    GameObject* o = Child(parent, name, {800.0f, 900.0f});
    Rounded(o, Color{0.12f, 0.13f, 0.17f, 0.92f});
    auto* scroll = o->AddComponent<ScrollRect>();
    GameObject* viewport = GameObject::Create("Viewport", o);
    Inset(viewport, 16.0f, 16.0f, 16.0f, 16.0f);
    // The mask takes its shape from a graphic on the same object, so the viewport needs this image
    // even though it is not shown.
    viewport->AddComponent<UiImage>();
    viewport->AddComponent<Mask>()->SetShowMaskGraphic(false);
    GameObject* content = GameObject::Create("Content", viewport);
    // Stretched across the viewport's top edge with the pivot at the top, so added height extends
    // downwards and the first row stays in place.
    RectTransform::Of(content)->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({16.0f, 16.0f, 16.0f, 16.0f});
    column->SetSpacing(16.0f);
    column->SetChildForceExpandHeight(false);
    // The column works out the height and the fitter applies it to the content: two rows of 100
    // give 16 + 100 + 16 + 100 + 16 = 248. Rows are not forced to expand, so they keep their own
    // heights.
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(RectTransform::Of(content));
    scroll->SetViewport(RectTransform::Of(viewport));
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    return scroll;
}

} // namespace engine

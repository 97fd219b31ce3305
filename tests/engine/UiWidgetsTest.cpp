#include "UiTestSupport.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <functional>

using namespace engine;

namespace {

// A toggle whose graphic shows the opposite of a plain toggle's: it extends the toggle's
// creation and start steps and restyles the graphic from a value listener.
class ReverseToggle : public Toggle {
public:
    void Awake() override {
        Toggle::Awake();
        OnValueChanged().Subscribe(this, &ReverseToggle::Invert);
    }
    void Start() override {
        Toggle::Start();
        Invert(IsOn());
    }
    void Invert(bool on) {
        if (Graphic* g = GetGraphic()) g->SetOpacity(on ? 0.0f : 1.0f);
    }
};
const auto regReverse = Reflect<ReverseToggle>("UiWidgetsTest.ReverseToggle").Base<Toggle>();

// Sets a widget's value from text and counts its change events.
using Setter = std::function<void(const std::string&)>;
struct ChangeCase {
    const char* name;
    std::function<Setter(GameObject* root, int& events)> make;
    std::vector<std::string> values;
    std::vector<int> events; // after each value, in total
};

} // namespace

class UiWidgets : public UiTest {};

TEST_F(UiWidgets, ChangeEventsFireOnlyOnRealChangesAlsoFromCode) {
    const ChangeCase cases[] = {
        {"toggle",
         [](GameObject* root, int& n) -> Setter {
             Toggle* t = UiFactory::CreateToggle(root, "t", "t");
             t->OnValueChanged().Subscribe([&n](bool) { ++n; });
             return [t](const std::string& v) { t->SetIsOn(v == "on"); };
         },
         {"on", "off", "off", "on"},
         {0, 1, 1, 2}},
        {"slider, whole numbers 0..10",
         [](GameObject* root, int& n) -> Setter {
             Slider* s = UiFactory::CreateSlider(root, "s");
             s->SetMaxValue(10.0f);
             s->SetWholeNumbers(true);
             s->OnValueChanged().Subscribe([&n](float) { ++n; });
             return [s](const std::string& v) { s->SetValue(std::stof(v)); };
         },
         {"0", "4.4", "4.2", "12", "10", "-3"},
         {0, 1, 1, 2, 2, 3}},
        {"dropdown of three",
         [](GameObject* root, int& n) -> Setter {
             Dropdown* d = UiFactory::CreateDropdown(root, "d", {"a", "b", "c"});
             d->OnValueChanged().Subscribe([&n](int) { ++n; });
             return [d](const std::string& v) { d->SetValue(std::stoi(v)); };
         },
         {"0", "2", "7", "-1"},
         {0, 1, 1, 2}},
        {"input field",
         [](GameObject* root, int& n) -> Setter {
             InputField* f = UiFactory::CreateInputField(root, "f", "hint");
             f->OnValueChanged().Subscribe([&n](const std::string&) { ++n; });
             return [f](const std::string& v) { f->SetText(v); };
         },
         {"", "abc", "abc", "abd"},
         {0, 1, 1, 2}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        int events = 0;
        Setter set = c.make(root, events);
        for (size_t i = 0; i < c.values.size(); ++i) {
            set(c.values[i]);
            EXPECT_EQ(events, c.events[i]) << "after " << c.values[i];
        }
    }
}

// A switch and a volume slider that keep each other in step, storing what they show:
// the switch moves the slider to 10 or 0, the slider turns the switch on above 0.
TEST_F(UiWidgets, ChangesMadeInsideAHandlerRunAtOnce) {
    Toggle* sw = UiFactory::CreateToggle(root, "Effects", "Effects");
    Slider* volume = UiFactory::CreateSlider(root, "Volume");
    volume->SetMaxValue(10.0f);
    std::vector<std::string> stored;
    sw->SetIsOnWithoutNotify(true);
    volume->SetValueWithoutNotify(4.0f);
    sw->OnValueChanged().Subscribe([&](bool on) {
        stored.push_back(on ? "switch on" : "switch off");
        volume->SetValue(on ? 10.0f : 0.0f);
    });
    volume->OnValueChanged().Subscribe([&](float x) {
        sw->SetIsOn(x != 0.0f);
        stored.push_back("volume " + std::to_string(static_cast<int>(x * 10.0f)) + "%");
    });

    sw->SetIsOn(false);
    EXPECT_EQ(stored, (std::vector<std::string>{"switch off", "volume 0%"}));
    EXPECT_EQ(volume->Value(), 0.0f);

    stored.clear();
    volume->SetValue(3.0f); // dragged up from 0: the switch's own move to 10 runs inside
    EXPECT_EQ(stored, (std::vector<std::string>{"switch on", "volume 100%", "volume 30%"}));
    EXPECT_TRUE(sw->IsOn());
    EXPECT_EQ(volume->Value(), 10.0f);
}

TEST_F(UiWidgets, ToggleGraphicIsUpdatedBeforeItsListenersRun) {
    Toggle* plain = UiFactory::CreateToggle(root, "Plain", "Plain");
    GameObject* o = GameObject::Create("Reverse", root);
    auto* reverse = o->AddComponent<ReverseToggle>();
    auto* mark = UiFactory::CreateImage(o, "Mark", nullptr, {50, 50});
    reverse->SetGraphic(mark);
    h.Step();
    EXPECT_EQ(plain->GetGraphic()->Opacity(), 1.0f);
    EXPECT_EQ(mark->Opacity(), 0.0f);
    reverse->SetIsOn(false);
    plain->SetIsOn(false);
    EXPECT_EQ(mark->Opacity(), 1.0f);
    EXPECT_EQ(plain->GetGraphic()->Opacity(), 0.0f);
}

TEST_F(UiWidgets, SliderRangeChangesReclampTheValue) {
    Slider* s = UiFactory::CreateSlider(root, "s");
    s->SetMaxValue(10.0f);
    s->SetValue(8.0f);
    std::vector<float> seen;
    s->OnValueChanged().Subscribe([&](float v) { seen.push_back(v); });
    s->SetMaxValue(5.0f);
    s->SetMinValue(2.0f);
    EXPECT_EQ(seen, (std::vector<float>{5.0f}));
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 1.0f);
    // The fill and the handle follow the value.
    s->SetValue(3.5f);
    EXPECT_FLOAT_EQ(s->FillRect()->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(s->HandleRect()->AnchorMin().x, 0.5f);
}

TEST_F(UiWidgets, DropdownCaptionFollowsTheOptions) {
    Dropdown* d = UiFactory::CreateDropdown(root, "d", {});
    int events = 0;
    d->OnValueChanged().Subscribe([&](int) { ++events; });
    d->AddOptions(std::vector<std::string>{"control", "sample A"});
    EXPECT_EQ(d->CaptionText()->GetText(), "control");
    d->SetValue(1);
    EXPECT_EQ(d->CaptionText()->GetText(), "sample A");
    d->ClearOptions();
    EXPECT_EQ(d->Value(), 0);
    EXPECT_EQ(d->CaptionText()->GetText(), "");
    EXPECT_EQ(events, 1);
}

TEST_F(UiWidgets, InputFieldFiltersAndEndsItsEdit) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "héllo\nworld", "hélloworld"},
        {InputField::ContentType::Standard, 3, "héllo", "hél"},
        {InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "0.2.5x", "0.25"},
    };
    for (const Case& c : cases) {
        InputField* f = UiFactory::CreateInputField(root, "f", "hint");
        f->SetContentType(c.type);
        f->SetCharacterLimit(c.limit);
        f->SetText(c.typed);
        EXPECT_EQ(f->GetText(), c.kept) << c.typed;
    }

    InputField* f = UiFactory::CreateInputField(root, "code", "Code");
    f->SetText("1234");
    std::vector<std::string> ends;
    f->OnEndEdit().Subscribe([&](const std::string& t) { ends.push_back(t); });
    f->ActivateInputField();
    EXPECT_TRUE(f->IsFocused());
    f->OnTextInput("56");
    f->OnKey(Key::Escape); // back to the text at focus
    EXPECT_EQ(f->GetText(), "1234");
    f->ActivateInputField();
    f->OnTextInput("9");
    EventSystem::SetSelectedObject(nullptr); // losing the selection ends the edit
    EXPECT_EQ(ends, (std::vector<std::string>{"1234", "12349"}));
    EXPECT_FALSE(f->IsFocused());
    EXPECT_EQ(f->TextComponent()->GetText(), "12349");
}

TEST_F(UiWidgets, ButtonTintFollowsItsState) {
    Button* b = UiFactory::CreateButton(root, "Play", "Play");
    Graphic* g = b->TargetGraphic();
    PointerEventData pointer;
    b->OnPointerEnter(pointer);
    b->OnPointerDown(pointer);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(g->Tint(), b->Colors().pressed);
    b->SetInteractable(false);
    EXPECT_EQ(g->Tint(), b->Colors().disabled);
    int clicks = 0;
    b->OnClick().AddListener([&] { ++clicks; });
    b->Press();
    EXPECT_EQ(clicks, 0);
}

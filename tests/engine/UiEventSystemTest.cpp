/*
 * Sends presses, moves, taps and keys through the UI event system and checks which objects react
 * and in what order. The probe components append each pointer event to one shared journal, and
 * Only reads back the part that belongs to one object. UiEvents empties that journal before each
 * test and places boxes and buttons at fixed rectangles, so the expected hits can be worked out
 * from the coordinates. Tests that read a position after building widgets first step the harness
 * or update the layout. The later tests check canvases in world space, the stock widgets and the
 * route of typed text.
 */
#include "UiTestSupport.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {

// Shared by the probes of a test, so the order of entries across several objects is kept too. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> journal;

// Writes "<object>.<event>" for every pointer event it receives.
class Probe : public Behaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler {
public:
    // Snapshots of what was true while OnPointerDown ran; each new press overwrites them, so after
    // several taps they describe the last one.
    GameObject* selectedAtDown = nullptr;
    glm::vec3 hitAtDown{0.0f};

    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData& e) override {
        selectedAtDown = EventSystem::SelectedObject();
        hitAtDown = e.pointerCurrentRaycast.worldPosition;
        Note("Down");
    }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }

protected:
    void Note(const char* what) { journal.push_back(Name() + "." + what); }
};
const auto regProbe = Reflect<Probe>("UiEventSystemTest.Probe").Base<Behaviour>();

class DragProbe : public Probe, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};
const auto regDragProbe = Reflect<DragProbe>("UiEventSystemTest.DragProbe").Base<Probe>();

// Returns one object's events in order with the name cut off: "A.Down" gives "Down" for "A". The
// dot belongs to the prefix, so asking for "A" does not pick up entries of an object named "AB".
std::vector<std::string> Only(const std::string& who) {
    std::vector<std::string> out;
    for (auto& j : journal)
        if (j.starts_with(who + ".")) out.push_back(j.substr(who.size() + 1));
    return out;
}

using Events = std::vector<std::string>;

} // namespace

class UiEvents : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        journal.clear();
    }
    template <class P = Probe> P* ProbeBox(const std::string& name, Rect r) {
        return Box(root, name, r)->GetGameObject()->AddComponent<P>();
    }
    // The first three pairs are zero, so r's lower-left corner and size can be passed on unchanged
    // as screen coordinates. The name also serves as the label.
    Button* ButtonAt(const std::string& name, Rect r) {
        Button* b = UiFactory::CreateButton(root, name, name);
        auto* rt = RectTransform::Of(b->GetGameObject());
        rt->Set({0, 0}, {0, 0}, {0, 0}, r.Min(), r.Size());
        return b;
    }
};

TEST_F(UiEvents, UpGoesToThePressedObjectWhereverThePointerIs) {
    ProbeBox("A", {0, 0, 200, 200});
    ProbeBox("B", {300, 0, 200, 200});

    // The press starts on A (x 0 to 200) and ends on B (x 300 to 500). A still gets the Up because
    // it took the Down, but no Click, since the pointer is no longer over it. B gets its Exit when
    // the pointer is lifted.
    Down(0, {100, 100});
    Move(0, {400, 100});
    Up(0);
    EXPECT_EQ(Only("A"), (Events{"Enter", "Down", "Exit", "Up"}));
    EXPECT_EQ(Only("B"), (Events{"Enter", "Exit"})); // no up, no click
    journal.clear();

    // Press and release on the same object do give a Click, after the Up. The Exit comes last, as
    // the lifted pointer leaves the object.
    Tap({100, 100});
    EXPECT_EQ(Only("A"), (Events{"Enter", "Down", "Up", "Click", "Exit"}));
}

TEST_F(UiEvents, TwoPointersPressTwoButtonsAtOnce) {
    Button* a = ButtonAt("A", {0, 0, 300, 200});
    Button* b = ButtonAt("B", {400, 0, 300, 200});
    int clicksA = 0, clicksB = 0;
    a->OnClick().AddListener([&] { ++clicksA; });
    b->OnClick().AddListener([&] { ++clicksB; });

    // Each pointer id keeps its own pressed object: lifting pointer 0 clicks A and must leave B
    // pressed until pointer 1 goes up.
    Down(0, {100, 100});
    Down(1, {500, 100});
    EXPECT_EQ(a->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Pressed);
    Up(0);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Pressed);
    Up(1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(UiEvents, HitTestingFollowsDrawOrderRaycastTargetsAndMasks) {
    Box(root, "back", {0, 0, 400, 400});
    Box(root, "front", {100, 100, 200, 200});
    Box(root, "overlay", {100, 100, 100, 100})->SetRaycastTarget(false);
    UiImage* mask = Box(root, "mask", {500, 0, 200, 200});
    mask->GetGameObject()->AddComponent<Mask>();
    Box(mask->GetGameObject(), "masked", {500, 0, 400, 200});
    Box(root, "inactive", {0, 600, 100, 100})->GetGameObject()->SetActive(false);
    Box(root, "disabled", {200, 600, 100, 100})->SetEnabled(false);
    Box(root, "base", {0, 1000, 200, 200});
    Canvas* top = UiFactory::CreateCanvas("Top");
    top->SetSortingOrder(1);
    Box(top->GetGameObject(), "on top", {0, 1000, 100, 100});
    // The rays below are cast directly, with no harness step in between, so the rectangles have to
    // be brought up to date here.
    UiSystem::UpdateLayout();

    struct Case {
        glm::vec2 point;
        const char* hit;
    };
    // At (150, 150) three boxes overlap; "overlay" is drawn last but is no raycast target, so
    // "front" answers. The child "masked" is given x 500 to 900 while its mask ends at 700, so 550
    // hits it and 800 hits nothing. At (50, 1050) the canvas with the higher sorting order beats
    // "base", which answers alone at 150. An empty name stands for a miss.
    const Case cases[] = {
        {{150, 150}, "front"},  {{50, 50}, "back"},    {{550, 100}, "masked"},
        {{800, 100}, ""},       {{50, 650}, ""},       {{250, 650}, ""},
        {{50, 1050}, "on top"}, {{150, 1050}, "base"}, {{1200, 2600}, ""},
    };
    for (const Case& c : cases) {
        RaycastResult r = UiRaycaster::Raycast(c.point);
        EXPECT_EQ(r.IsValid() ? r.gameObject->Name() : "", c.hit) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(UiEvents, DownSelectsTheInteractableSelectableBeforeHandlersRun) {
    Button* button = ButtonAt("Pad", {0, 0, 300, 300});
    Probe* probe = button->GetGameObject()->AddComponent<Probe>();
    Tap({100, 100});
    EXPECT_EQ(probe->selectedAtDown, button->GetGameObject());
    EXPECT_FLOAT_EQ(probe->hitAtDown.x, 100.0f);
    EXPECT_FLOAT_EQ(probe->hitAtDown.y, 100.0f);
    EXPECT_EQ(EventSystem::SelectedObject(), button->GetGameObject());

    button->SetInteractable(false);
    Tap({100, 100});
    // The field still held the button from the first tap, so null shows two things: the probe did
    // receive this press, and a press on a selectable that is not interactable had already cleared
    // the selection.
    EXPECT_EQ(probe->selectedAtDown, nullptr);
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, DragBeginsPastTheThresholdAndStaysWithItsObject) {
    ProbeBox<DragProbe>("Knob", {0, 0, 200, 200});
    Down(0, {100, 100});
    // Five units from the press is still below the threshold, so nothing is reported. The next
    // move, 30 units out, brings BeginDrag and the first Drag together.
    Move(0, {105, 100});
    EXPECT_EQ(Only("Knob"), (Events{"Enter", "Down"}));
    Move(0, {130, 100});
    Move(0, {600, 100}); // off the object: the drag stays with it
    Up(0);
    // There is no Click at the end, and Up comes before EndDrag.
    EXPECT_EQ(Only("Knob"), (Events{"Enter", "Down", "BeginDrag", "Drag", "Exit", "Drag", "Up", "EndDrag"}));
}

TEST_F(UiEvents, DraggingAListTakesThePressAwayFromItsButton) {
    ScrollRect* scroll = UiFactory::CreateScrollView(root, "List");
    RectTransform::Of(scroll->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {800, 900});
    GameObject* content = scroll->Content()->GetGameObject();
    std::vector<Button*> rows;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* row =
            UiFactory::CreateButton(content, "Row " + std::to_string(i), "Row " + std::to_string(i));
        // Ten rows of 160 need at least 1600 units in a view 900 high, so there are 700 or more to
        // scroll.
        row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredSize(-1, 160);
        row->OnClick().AddListener([&] { ++clicks; });
        rows.push_back(row);
    }
    // The rows get their places in this step; their corners are read only afterwards.
    h.Step();
    glm::vec3 firstRow = RectTransform::Of(rows[0]->GetGameObject())->WorldCorners()[0];
    // Corner 0 is the lower-left one, so adding 80, half a row's height, aims at the middle of the
    // first row.
    glm::vec2 onFirst{500, firstRow.y + 80};

    Down(0, onFirst);
    // Twenty moves of 20 units make 400, well short of the scroll range. The check allows one unit
    // of difference, so the way spent on reaching the drag threshold must not be lost from the
    // scroll.
    for (int i = 1; i <= 20; ++i)
        Move(0, onFirst + glm::vec2(0, 20 * i));
    // The list follows the finger.
    EXPECT_NEAR(RectTransform::Of(rows[0]->GetGameObject())->WorldCorners()[0].y, firstRow.y + 400, 1.0f);
    Up(0);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.0f);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);

    h.Step(120); // the glide after the release stops at the end of the list
    // Position 1 is the top of the list, which puts the first row under onFirst again. The tap
    // then shows that the button still clicks when no drag takes its press.
    scroll->SetVerticalNormalizedPosition(1.0f);
    Tap(onFirst);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, WorldSpaceCanvasIsHitThroughItsCamera) {
    // A 4 x 4 unit button 10 units in front of the main camera.
    GameObject* eye = GameObject::Create("Camera");
    eye->AddComponent<Camera>();
    eye->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    Canvas* world = UiFactory::CreateCanvas("World", Canvas::RenderMode::WorldSpace);
    // 400 canvas units at a scale of 0.01 give the 4 world units, and the stretched button fills
    // them.
    RectTransform::Of(world->GetGameObject())->SetSizeDelta({400, 400});
    world->GetGameObject()->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    Button* button = UiFactory::CreateButton(world->GetGameObject(), "Jump", "Jump");
    RectTransform::Of(button->GetGameObject())->Stretch();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    h.Step();

    // Half the screen's height spans 10 * tan(30 degrees) units at that distance.
    float unitsPerPixel = 10.0f * std::tan(glm::radians(30.0f)) / 1344.0f;
    // The middle of the screen, where the camera's axis passes. One pixel covers about 0.0043
    // units at the canvas, so 150 pixels right and 150 down must land near (0.644, -0.644).
    glm::vec2 centre{624, 1344};
    RaycastResult r = UiRaycaster::Raycast(centre + glm::vec2(150, -150));
    ASSERT_TRUE(r.IsValid());
    EXPECT_NEAR(r.worldPosition.x, 150 * unitsPerPixel, 1e-3f);
    EXPECT_NEAR(r.worldPosition.y, -150 * unitsPerPixel, 1e-3f);
    // The button reaches 2 units from the centre. This tap lies within that and the next one does
    // not, so only one click is counted.
    Tap(centre + glm::vec2(150, -150));
    Tap(centre + glm::vec2(700, 0)); // 3 units out: beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, WidgetsAnswerPointersAndKeys) {
    Toggle* toggle = UiFactory::CreateToggle(root, "Toggle", "Sound");
    RectTransform::Of(toggle->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {480, 120});
    Slider* slider = UiFactory::CreateSlider(root, "Slider");
    RectTransform::Of(slider->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {0, 200}, {600, 80});
    slider->SetMaxValue(10.0f);
    InputField* field = UiFactory::CreateInputField(root, "Field", "Code");
    RectTransform::Of(field->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {0, 400}, {600, 140});
    Dropdown* dropdown = UiFactory::CreateDropdown(root, "Choice", {"control", "A", "B"});
    RectTransform::Of(dropdown->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {0, 1200}, {600, 140});
    h.Step();

    Tap({48, 60});
    // One tap turns it off, so the factory's toggle starts switched on.
    EXPECT_FALSE(toggle->IsOn());

    // The handle moves on a track inset by half its width: 40 .. 560.
    Down(0, {40 + 520 * 0.75f, 240});
    // Three quarters of the 520-unit track starting at 40 is x = 430, which maps to 7.5 of 10 as
    // soon as the pointer goes down.
    EXPECT_NEAR(slider->Value(), 7.5f, 0.01f);
    // Left of the track's start at 40, so the value is clamped to exactly 0 instead of going
    // negative.
    Move(0, {0, 240});
    Up(0);
    EXPECT_EQ(slider->Value(), 0.0f);

    std::vector<std::string> ends;
    field->OnEndEdit().Subscribe([&](const std::string& t) { ends.push_back(t); });
    Tap({300, 470});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(EventSystem::WantsTextInput());
    // The step between the two submissions lets "ab" arrive before Backspace removes the b; "c"
    // then makes "ac".
    EventSystem::SubmitText("ab");
    h.Step();
    Press(Key::Backspace);
    EventSystem::SubmitText("c");
    h.Step();
    EXPECT_EQ(field->GetText(), "ac");
    Press(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    // Enter gives up the focus and reports the final text exactly once.
    EXPECT_EQ(ends, (std::vector<std::string>{"ac"}));

    Tap({300, 1270});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Child 1 is the option with index 1, "A". Its corner is read while the list is open, because
    // the list places its items.
    GameObject* second = dropdown->List()->Child(1);
    glm::vec3 at = RectTransform::Of(second)->WorldCorners()[0];
    Tap({at.x + 50, at.y + 50});
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "A");
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap({300, 1270});
    Tap({1000, 2500}); // outside the list
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
}

// The window knows only the input module: it asks there whether to turn text entry on and
// hands typed text there, and the text must still reach the focused field.
TEST_F(UiEvents, TypedTextGoesThroughTheInputModuleToTheFocusedField) {
    InputField* field = UiFactory::CreateInputField(root, "Field", "Code");
    RectTransform::Of(field->GetGameObject())->Set({0, 0}, {0, 0}, {0, 0}, {0, 400}, {600, 140});
    h.Step();
    EXPECT_FALSE(Input::WantsText());

    Tap({300, 470});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::WantsText());
    Input::SubmitText("ok");
    h.Step();
    EXPECT_EQ(field->GetText(), "ok");

    // Dropping the selection is enough to end text entry; no key or tap is needed.
    EventSystem::SetSelectedObject(nullptr);
    EXPECT_FALSE(Input::WantsText());
}

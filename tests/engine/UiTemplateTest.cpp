#include "UiTestSupport.h"

#include "engine/TempStore.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSprite.h"

#include <stb_image_write.h>

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    int bumps = 0;
    void Bump() { ++bumps; }
};
const auto regCounter =
    Reflect<Counter>("UiTemplateTest.Counter").Base<Behaviour>().Method("Bump", &Counter::Bump);

// A window as level data writes it: a rounded panel, a button whose click list calls a
// method by name, a switch with its check mark and a slider with its fill.
const char* kWindow = R"({
  "name": "Window",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "UiImage", "fields": {"sprite": "Sprites/Panel", "type": "Sliced", "color": "#202634"}},
    {"type": "UiTemplateTest.Counter"}],
  "children": [
    {"name": "Close", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                           "anchoredPosition": [-20, -20], "sizeDelta": [160, 160]}},
      {"type": "UiImage", "fields": {"color": "#FF5050"}},
      {"type": "Button", "fields": {"onClick": [{"target": "#:UiTemplateTest.Counter", "method": "Bump"}]}}]},
    {"name": "Vibration", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [100, 100], "sizeDelta": [120, 120]}},
      {"type": "UiImage"},
      {"type": "Toggle", "fields": {"graphic": "#Vibration/Check:UiImage", "isOn": false}}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "UiImage"}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [600, 80]}},
      {"type": "Slider", "fields": {"fillRect": "#Volume/Fill:RectTransform", "minValue": 0, "maxValue": 10,
                                    "wholeNumbers": true, "value": 4}}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "UiImage"}]}]},
    {"name": "Skins", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
      {"type": "GridLayoutGroup", "fields": {"cellSize": [90, 90], "constraint": "FixedRowCount",
                                             "constraintCount": 2, "padding": {"left": 5, "top": 5},
                                             "childAlignment": "MiddleCenter"}}]}
  ]
})";

} // namespace

class UiTemplates : public UiTest {
protected:
    engine::test::TempStore store;
};

TEST_F(UiTemplates, WindowsComeFromLevelDataWithTheirFieldsAndCalls) {
    store.Write("Sprites/Panel.sprite", R"({"size": [64, 64], "border": [20, 20, 20, 20],
        "shapes": [{"shape": "rect", "rect": [0, 0, 64, 64], "radius": 20}]})");
    store.Write("UI/Window.json", kWindow);
    GameObject* window = h.Instantiate("UI/Window", root);
    ASSERT_TRUE(window);
    h.Step();

    auto* panel = window->GetComponent<UiImage>();
    ASSERT_TRUE(panel->GetSprite());
    EXPECT_EQ(panel->GetSprite()->Border(), glm::vec4(20));
    EXPECT_EQ(panel->GetType(), UiImage::Type::Sliced);
    EXPECT_EQ(RectTransform::Of(window)->Size(), glm::vec2(1248, 2688));

    auto* toggle = window->FindChild("Vibration")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->GetGraphic()->Opacity(), 0.0f);
    auto* slider = window->FindChild("Volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.4f);
    EXPECT_EQ(window->FindChild("Skins")->GetComponent<GridLayoutGroup>()->GetConstraint(),
              GridLayoutGroup::Constraint::FixedRowCount);

    Tap({1248 - 100, 2688 - 100});
    EXPECT_EQ(window->GetComponent<Counter>()->bumps, 1);
    Tap({160, 160});
    EXPECT_TRUE(toggle->IsOn());
}

// A file that is no image is read and reported once, however many objects and calls name it;
// each of them still comes up, without a picture.
TEST_F(UiTemplates, ABrokenSpriteIsReadAndReportedOnceAndEveryUseGetsNoPicture) {
    store.Write("Sprites/Torn.png", "not a png");
    for (const char* name : {"UI/IconA.json", "UI/IconB.json"})
        store.Write(name, R"({"name": "Icon", "components": [{"type": "RectTransform"},
            {"type": "UiImage", "fields": {"sprite": "Sprites/Torn", "color": "#FFFFFF"}}]})");
    for (const char* icon : {"UI/IconA", "UI/IconB", "UI/IconA", "UI/IconB"}) {
        GameObject* made = h.Instantiate(icon, root);
        ASSERT_TRUE(made) << icon;
        EXPECT_FALSE(made->GetComponent<UiImage>()->GetSprite()) << icon;
    }
    EXPECT_FALSE(UiSprite::Load("Sprites/Torn"));
    EXPECT_FALSE(UiSprite::Load("Sprites/Torn"));
    EXPECT_EQ(h.Log().Count("Sprites/Torn.png is not a readable image"), 1);

    // Mended on disk, it is read again.
    const uint8_t pixel[] = {10, 20, 30, 255};
    const std::filesystem::path file = store.Root() / "Sprites/Torn.png";
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 1, 1, 4, pixel, 4));
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(UiSprite::Load("Sprites/Torn"));
}

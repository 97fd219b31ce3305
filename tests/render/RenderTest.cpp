// Draws a known scene offscreen (SDL's offscreen driver, EGL, Mesa's software rasteriser)
// and checks pixels. The software driver comes from scripts/setup on every machine that
// builds this project, CI included, so a missing context is a fault, not a reason to skip.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftwareUiRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "support/UiPixelBounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

constexpr Color Sky{0.1f, 0.2f, 0.3f, 1.0f};

struct TestScene {
    Camera* camera;
    GameObject* cube;
    LineRenderer* line;
    GameObject* dots;
    GameObject* sprite;
};

// Built as one batch, the way a template is, so every field is set before the components wake.
TestScene BuildScene() {
    TestScene s{};
    Runtime::BeginBuild();
    GameObject* cam = GameObject::Create("camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    s.camera = cam->AddComponent<Camera>();
    s.camera->backgroundColor = Sky;

    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform()->SetRotation(Math::Euler(40, 20, 0)); // down and into the scene
    sun->AddComponent<Light>()->intensity = 1.0f;

    s.cube = GameObject::Create("cube");
    s.cube->GetTransform()->SetLocalScale(Vector3(2.0f));
    s.cube->GetTransform()->SetRotation(Math::Euler(0, 20, 0));
    auto* mr = s.cube->AddComponent<MeshRenderer>();
    mr->mesh = Primitives::Shared("Cube");
    mr->SetMaterial(std::make_shared<Material>("red", Color::Red));

    GameObject* beam = GameObject::Create("beam");
    s.line = beam->AddComponent<LineRenderer>();
    s.line->SetPositions({{-2, 3, 0}, {2, 3, 0}});
    s.line->widthMultiplier = 0.3f;
    s.line->colorGradient = Gradient(Color::Green);

    s.dots = GameObject::Create("dots");
    s.dots->GetTransform()->SetPosition({1.5f, -3, 0});
    auto* ps = s.dots->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.2f;
    ps->startLifetime = 100.0f;
    ps->bursts = {{0.0f, 20}};
    ps->shapeRadius = 0.0f;
    ps->startColor = Gradient(Color::White);

    s.sprite = GameObject::Create("icon");
    s.sprite->GetTransform()->SetPosition({-1.5f, -3, 0});
    auto* sr = s.sprite->AddComponent<SpriteRenderer>();
    sr->sprite.texture = std::make_shared<Texture>(Image(4, 4, Color::Blue));
    sr->sprite.pixelsPerUnit = 4.0f; // one world unit wide
    Runtime::EndBuild({cam, sun, s.cube, beam, s.dots, s.sprite});
    return s;
}

struct Pixel {
    int x, y;
};

constexpr Color Orange{230 / 255.0f, 153 / 255.0f, 25 / 255.0f, 1.0f};

struct Hud {
    UiImage* image;
    Text* text;
    UiImage* prompt; // on a world-space canvas below the cube
};

// Lower-left corner and size in canvas units.
void Place(GameObject* o, glm::vec2 lowerLeft, glm::vec2 size) {
    RectTransform::Of(o)->Set({0, 0}, {0, 0}, {0, 0}, lowerLeft, size);
}

// At 240 x 480 the canvas is 1248 x 2496 units, 0.19 pixels each: the image and the text
// sit in the top fifth, above the scene's line.
Hud BuildHud() {
    Hud hud{};
    Canvas* canvas = UiFactory::CreateCanvas("Hud");
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {230, 153, 25, 255});
    hud.image = UiFactory::CreateImage(canvas->GetGameObject(), "Badge",
                                       UiSprite::FromPixels(4, 4, std::move(rgba), {}, "badge"), {400, 300});
    Place(hud.image->GetGameObject(), {100, 2100}, {400, 300});
    hud.text = UiFactory::CreateText(canvas->GetGameObject(), "Score", "To", 200.0f); // a kerned pair
    Place(hud.text->GetGameObject(), {600, 2100}, {600, 300});
    hud.text->SetAlignment(TextAnchor::MiddleCenter);
    hud.text->SetColor(Color::White);

    // One by half a unit, centred at (0, -1.8, 0).
    Canvas* world = UiFactory::CreateCanvas("Prompt", Canvas::RenderMode::WorldSpace);
    RectTransform::Of(world->GetGameObject())->SetSizeDelta({100, 50});
    world->GetGameObject()->GetTransform()->SetLocalScale(Vector3(0.01f));
    world->GetGameObject()->GetTransform()->SetPosition({0, -1.8f, 0});
    GameObject* fill = GameObject::Create("Fill", world->GetGameObject());
    RectTransform::Of(fill)->Stretch();
    hud.prompt = fill->AddComponent<UiImage>();
    hud.prompt->SetColor(Color::Yellow);
    return hud;
}

using test_support::PixelBounds;

Pixel Project(const Camera& camera, Vector3 world) {
    Vector3 p = camera.WorldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

::testing::AssertionResult Near(Color got, Color want, float tolerance = 3.0f / 255.0f) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

bool Bright(Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }

// Glyphs cover part of the text's box, not all of it, and nothing bright shows around it.
::testing::AssertionResult TextShows(const Image& shot, Text* text) {
    Rect box = PixelBounds(text);
    if (box.width < 20.0f) return ::testing::AssertionFailure() << "text box " << box.width << " wide";
    int bright = 0, total = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.Max().y); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.Max().x); ++x, ++total)
            bright += Bright(shot.At(x, y));
    if (bright < total / 8 || bright > total * 3 / 4)
        return ::testing::AssertionFailure() << bright << " bright pixels of " << total;
    for (int x = static_cast<int>(box.x) - 3; x <= static_cast<int>(box.Max().x) + 3; ++x)
        for (int y : {static_cast<int>(box.y) - 3, static_cast<int>(box.Max().y) + 3})
            if (Bright(shot.At(x, y)))
                return ::testing::AssertionFailure() << "drawn outside the text at " << x << ", " << y;
    return ::testing::AssertionSuccess();
}

// Within `box`, the GPU's picture against the software renderer's drawing of the same
// triangles: glyph coverage, colours and blending agree but for edge pixels.
::testing::AssertionResult MatchesSoftware(const Image& shot, const SoftwareUiRenderer& reference, Rect box) {
    int off = 0, total = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.Max().y); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.Max().x); ++x, ++total)
            off += !Near(shot.At(x, y), reference.Pixel(x, y), 0.1f);
    if (off * 50 > total) return ::testing::AssertionFailure() << off << " of " << total << " pixels differ";
    return ::testing::AssertionSuccess();
}

class RenderTest : public ::testing::Test {
protected:
    test::Harness h{1.0 / 60.0};
    Display display;

    void Open(DisplayOptions options) {
        options.window.hidden = true;
        options.window.vsync = false;
        // A plain window: these pictures are not of the game's portrait area.
        options.window.letterbox = false;
        if (options.window.width == 0)
            options.window = {.width = 240,
                              .height = 480,
                              .vsync = false,
                              .hidden = true,
                              .gles = options.window.gles,
                              .letterbox = false};
        // The log says why (driver, SDL's error); see the note at the top of this file.
        ASSERT_TRUE(display.Start(options)) << "no offscreen OpenGL context: is libgl1-mesa-dri installed "
                                               "(scripts/setup) and SDL_VIDEODRIVER=offscreen set?";
        ASSERT_EQ(Screen::Width(), 240);
        ASSERT_EQ(Screen::Height(), 480);
    }
};

} // namespace

TEST_F(RenderTest, OffscreenScreenshotShowsClearColourLitCubeLineParticlesAndSprite) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(getpid()) + ".png"));
    DisplayOptions options;
    options.screenshotPath = path;
    options.screenshotFrame = 3;
    Open(options);
    TestScene s = BuildScene();
    h.Step(3); // the render phase of frame 3 writes the file

    Image shot;
    ASSERT_TRUE(Image::ReadPng(path, shot));
    std::filesystem::remove(path);
    ASSERT_EQ(shot.Width(), 240);
    ASSERT_EQ(shot.Height(), 480);
    EXPECT_GT(display.LastStats().drawCalls, 0);

    EXPECT_TRUE(Near(shot.At(3, 3), Sky));
    EXPECT_TRUE(Near(shot.At(236, 476), Sky));

    Pixel c = Project(*s.camera, {0, 0, 0});
    Color cube = shot.At(c.x, c.y);
    EXPECT_GT(cube.r, 0.35f);
    EXPECT_LT(cube.g, 0.1f);
    EXPECT_LT(cube.b, 0.1f);
    // The face turned to the light is brighter than the ambient-only face beside it.
    Pixel litSide = Project(*s.camera, s.cube->GetTransform()->TransformPoint({-0.3f, 0.0f, -0.5f}));
    Pixel darkSide = Project(*s.camera, s.cube->GetTransform()->TransformPoint({0.5f, 0.0f, -0.3f}));
    EXPECT_GT(shot.At(litSide.x, litSide.y).r, shot.At(darkSide.x, darkSide.y).r + 0.05f);

    for (float x : {-1.8f, -1.0f, 0.0f, 1.0f, 1.8f}) {
        Pixel p = Project(*s.camera, {x, 3, 0});
        Color on = shot.At(p.x, p.y);
        EXPECT_GT(on.g, 0.9f) << "x " << x;
        EXPECT_LT(on.r, 0.1f) << "x " << x;
        EXPECT_TRUE(Near(shot.At(p.x, p.y + 12), Sky)) << "above the line at x " << x;
    }
    Pixel beyond = Project(*s.camera, {2.4f, 3, 0});
    EXPECT_TRUE(Near(shot.At(beyond.x, beyond.y), Sky));

    Pixel dot = Project(*s.camera, {1.5f, -3, 0});
    Color d = shot.At(dot.x, dot.y);
    EXPECT_GT(d.r, 0.8f);
    EXPECT_GT(d.g, 0.8f);
    EXPECT_GT(d.b, 0.8f);

    Pixel icon = Project(*s.camera, {-1.5f, -3, 0});
    Color i = shot.At(icon.x, icon.y);
    EXPECT_GT(i.b, 0.9f);
    EXPECT_LT(i.r, 0.1f);
    Pixel outside = Project(*s.camera, {-1.5f, -2.2f, 0});
    EXPECT_TRUE(Near(shot.At(outside.x, outside.y), Sky));
}

TEST_F(RenderTest, CanvasesDrawOverTheSceneInTheScreenshot) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("render-ui-test-" + std::to_string(getpid()) + ".png"));
    DisplayOptions options;
    options.screenshotPath = path;
    options.screenshotFrame = 3;
    Open(options);
    TestScene s = BuildScene();
    Hud hud = BuildHud();
    h.Step(3);

    Image shot;
    ASSERT_TRUE(Image::ReadPng(path, shot));
    std::filesystem::remove(path);

    // The sprite's colour fills its rectangle and stops at its edges.
    Rect badge = PixelBounds(hud.image);
    ASSERT_GT(badge.width, 50.0f);
    int x0 = static_cast<int>(badge.x), y0 = static_cast<int>(badge.y);
    int x1 = static_cast<int>(badge.Max().x) - 1, y1 = static_cast<int>(badge.Max().y) - 1;
    for (Pixel p : {Pixel{(x0 + x1) / 2, (y0 + y1) / 2}, Pixel{x0 + 1, y0 + 1}, Pixel{x1 - 1, y1 - 1}})
        EXPECT_TRUE(Near(shot.At(p.x, p.y), Orange)) << p.x << ", " << p.y;
    EXPECT_TRUE(Near(shot.At(x0 - 3, (y0 + y1) / 2), Sky));
    EXPECT_TRUE(Near(shot.At((x0 + x1) / 2, y1 + 3), Sky));

    EXPECT_TRUE(TextShows(shot, hud.text));
    SoftwareUiRenderer reference(shot.Width(), shot.Height());
    reference.Clear(Sky);
    UiSystem::Draw(reference);
    EXPECT_TRUE(MatchesSoftware(shot, reference, PixelBounds(hud.text)));

    // The scene still shows around the canvas.
    EXPECT_TRUE(Near(shot.At(3, 3), Sky));
    Pixel c = Project(*s.camera, {0, 0, 0});
    EXPECT_GT(shot.At(c.x, c.y).r, 0.35f);
    EXPECT_LT(shot.At(c.x, c.y).g, 0.1f);
    Pixel line = Project(*s.camera, {0, 3, 0});
    EXPECT_GT(shot.At(line.x, line.y).g, 0.9f);

    // The world-space canvas goes through the scene's camera.
    Pixel prompt = Project(*s.camera, {0, -1.8f, 0});
    Color y = shot.At(prompt.x, prompt.y);
    EXPECT_GT(y.r, 0.9f);
    EXPECT_GT(y.g, 0.9f);
    EXPECT_LT(y.b, 0.1f);
    Pixel beside = Project(*s.camera, {0.8f, -1.8f, 0});
    EXPECT_TRUE(Near(shot.At(beside.x, beside.y), Sky));
}

TEST_F(RenderTest, WindowTakesTypedTextOnlyWhileAnInputFieldHasFocus) {
    Open({});
    Canvas* canvas = UiFactory::CreateCanvas("Form");
    InputField* field = UiFactory::CreateInputField(canvas->GetGameObject(), "Name", "Name");
    h.Step();
    Window* window = display.GetWindow();
    EXPECT_FALSE(window->IsTextInputOn());
    field->ActivateInputField();
    h.Step();
    EXPECT_TRUE(window->IsTextInputOn());
    EventSystem::SetSelectedObject(nullptr);
    h.Step();
    EXPECT_FALSE(window->IsTextInputOn());
}

// Draws the scene on an OpenGL ES 3.0 context with the gradient sky; the exit code tells.
// It leaves at once, without tearing the live scene down at exit.
[[noreturn]] void DrawOnEs(test::Harness& h, Display& display) {
    DisplayOptions options;
    options.window = {
        .width = 240, .height = 480, .vsync = false, .hidden = true, .gles = true, .letterbox = false};
    if (!display.Start(options)) {
        std::fprintf(stderr, "no OpenGL ES 3.0 context offscreen\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    TestScene s = BuildScene();
    s.camera->clearFlags = CameraClear::Gradient;
    Hud hud = BuildHud();
    h.Step(1);
    display.RenderFrame();
    Image shot = display.Capture();
    Pixel c = Project(*s.camera, {0, 0, 0});
    Pixel p = Project(*s.camera, {0, 3, 0});
    glm::vec2 badge = PixelBounds(hud.image).Center();
    bool ok = shot.Width() == 240 && Near(shot.At(120, 479), s.camera->gradientTop, 0.02f) &&
              Near(shot.At(120, 0), s.camera->gradientBottom, 0.02f) && shot.At(c.x, c.y).r > 0.35f &&
              shot.At(c.x, c.y).g < 0.1f && shot.At(p.x, p.y).g > 0.9f &&
              Near(shot.At(static_cast<int>(badge.x), static_cast<int>(badge.y)), Orange) &&
              TextShows(shot, hud.text);
    if (!ok) std::fprintf(stderr, "wrong pixels on OpenGL ES\n");
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// The GL entry points are resolved once per process, so an ES context after a desktop one
// (as when the whole suite runs in one process) is drawn in a child process of its own.
TEST_F(RenderTest, ShadersAlsoRunOnOpenGlEsWithTheGradientSky) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawOnEs(h, display), ::testing::ExitedWithCode(0), "");
}

TEST_F(RenderTest, ObjectsLeaveThePictureWhenDisabledOrDestroyed) {
    Open({});
    TestScene s = BuildScene();
    h.Step(1);
    Pixel c = Project(*s.camera, {0, 0, 0});
    Pixel p = Project(*s.camera, {0, 3, 0});

    s.cube->GetComponent<MeshRenderer>()->SetEnabled(false);
    Object::Destroy(s.line->GetGameObject());
    h.Step(1);
    display.RenderFrame();
    Image shot = display.Capture();
    EXPECT_TRUE(Near(shot.At(c.x, c.y), Sky));
    EXPECT_TRUE(Near(shot.At(p.x, p.y), Sky));

    // No camera at all: a black frame, not a crash.
    Object::Destroy(s.camera->GetGameObject());
    h.Step(1);
    display.RenderFrame();
    EXPECT_TRUE(Near(display.Capture().At(10, 10), Color::Black));
}

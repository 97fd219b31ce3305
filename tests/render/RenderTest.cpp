// Draws a known scene offscreen (SDL's offscreen driver, EGL, Mesa's software rasteriser)
// and checks pixels. The software driver comes from scripts/setup on every machine that
// builds this project, CI included, so a missing context is a fault, not a reason to skip.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"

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

class RenderTest : public ::testing::Test {
protected:
    test::Harness h{1.0 / 60.0};
    Display display;

    void Open(DisplayOptions options) {
        options.window.hidden = true;
        options.window.vsync = false;
        if (options.window.width == 0)
            options.window = {
                .width = 240, .height = 480, .vsync = false, .hidden = true, .gles = options.window.gles};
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

// Draws the scene on an OpenGL ES 3.0 context with the gradient sky; the exit code tells.
// It leaves at once, without tearing the live scene down at exit.
[[noreturn]] void DrawOnEs(test::Harness& h, Display& display) {
    DisplayOptions options;
    options.window = {.width = 240, .height = 480, .vsync = false, .hidden = true, .gles = true};
    if (!display.Start(options)) {
        std::fprintf(stderr, "no OpenGL ES 3.0 context offscreen\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    TestScene s = BuildScene();
    s.camera->clearFlags = CameraClear::Gradient;
    h.Step(1);
    display.RenderFrame();
    Image shot = display.Capture();
    Pixel c = Project(*s.camera, {0, 0, 0});
    Pixel p = Project(*s.camera, {0, 3, 0});
    bool ok = shot.Width() == 240 && Near(shot.At(120, 479), s.camera->gradientTop, 0.02f) &&
              Near(shot.At(120, 0), s.camera->gradientBottom, 0.02f) && shot.At(c.x, c.y).r > 0.35f &&
              shot.At(c.x, c.y).g < 0.1f && shot.At(p.x, p.y).g > 0.9f;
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

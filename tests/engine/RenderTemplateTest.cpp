// The render components read from templates, with materials and textures from the store.
#include "TempStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The colour is given as a hex string and the emission as a list of four numbers, so loading this
// one material covers both ways of writing a colour. The hex red must come out exactly equal to
// Color::Red, since the test compares with EXPECT_EQ.
const char* kRed = R"({"type": "Material", "fields": {"color": "#FF0000", "emission": [0.1, 0, 0, 1]}})";
// The texture is named by its path in the store without the extension. It resolves to the
// Textures/Dot.png that SetUp draws, and so does the sprite of the robot's Icon.
const char* kGlass = R"({"type": "Material", "fields": {"color": [0, 0, 1, 0.5], "mode": "Transparent",
                          "lit": false, "texture": "Textures/Dot"}})";

// References that begin with # are paths from the root of the template. "#Arm:Transform" names a
// child that comes later in the same text, so it can only resolve once the children exist.
// Renaming Arm, Eye or Icon here also breaks the FindChild calls of the test.
const char* kRobot = R"({
  "name": "Robot",
  "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "RoundedBox", "materials": ["Materials/Red", "Materials/Glass"]}},
    {"type": "SkinnedMeshRenderer", "fields": {"materials": ["Materials/Red"], "parts": [
       {"bone": "#Arm:Transform", "mesh": "Capsule", "position": [0, 0.5, 0], "scale": [1, 2, 1]}]}},
    {"type": "LineRenderer", "enabled": false, "fields": {"positions": [[0, 0, 0], [0, 0, 35]],
       "widthMultiplier": 0.05, "useWorldSpace": false,
       "colorGradient": {"colorKeys": [{"time": 0, "color": "#FF0000"}, {"time": 1, "color": "#FFFFFF"}],
                         "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0.2}]}}},
    {"type": "ParticleSystem", "fields": {"playOnAwake": false, "bursts": [{"time": 0, "count": 30}],
       "startSpeed": {"min": 2, "max": 4}, "shape": "Sphere", "simulationSpace": "World",
       "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}}
  ],
  "children": [
    {"name": "Arm"},
    {"name": "Eye", "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": "Gradient",
       "backgroundColor": "#102030", "cullingMask": 3}}]},
    {"name": "Icon", "components": [{"type": "SpriteRenderer", "fields": {"color": "#00FF00",
       "sprite": {"texture": "Textures/Dot", "pixelsPerUnit": 2, "pivot": [0.5, 0]}}}]}
  ]
})";

class RenderTemplateTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the harness exists before the
    // store changes the resource root and is still there when the store puts the root back.
    test::Harness h;
    test::TempStore store;

    void SetUp() override {
        store.Write("Materials/Red.json", kRed);
        store.Write("Materials/Glass.json", kGlass);
        // TempStore::Write makes the parent folders of the files it writes, but the PNG does not
        // go through it, so its folder is made here first.
        std::filesystem::create_directories(store.Root() / "Textures");
        // The size matters: the glass texture is checked for a width of 4, and the sprite's size
        // in units is worked out from 4 by 2 pixels.
        Image(4, 2, Color::White).WritePng((store.Root() / "Textures/Dot.png").string());
        store.Write("Parts/Robot.json", kRobot);
    }
};

} // namespace

// One template is instanced twice and its fields are read back component by component. The second
// instance shows what is shared between instances (the store's materials) and what is not
// (references to bones).
TEST_F(RenderTemplateTest, ComponentsReadTheirFieldsMaterialsAndTextures) {
    auto robotTemplate = Resources::Load<Template>("Parts/Robot");
    ASSERT_TRUE(robotTemplate);
    GameObject* robot = Object::Instantiate(robotTemplate);
    ASSERT_TRUE(robot);

    auto* mesh = robot->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mesh->mesh);
    // Compares the mesh itself, not its contents: a primitive's name in the data must give the
    // very mesh that Primitives::Shared hands out.
    EXPECT_EQ(mesh->mesh, Primitives::Shared("RoundedBox"));
    // The size is asserted because the lines below index entries 0 and 1, in the order the data
    // lists them.
    ASSERT_EQ(mesh->SharedMaterials().size(), 2u);
    EXPECT_EQ(mesh->SharedMaterials()[0]->color, Color::Red);
    EXPECT_FLOAT_EQ(mesh->SharedMaterials()[0]->emission.r, 0.1f);
    const Material* glass = mesh->SharedMaterials()[1].get();
    EXPECT_TRUE(glass->IsTransparent());
    EXPECT_FALSE(glass->lit);
    ASSERT_TRUE(glass->texture);
    EXPECT_EQ(glass->texture->Width(), 4);

    // A second instance shares the store's materials until one of them is written.
    GameObject* other = Object::Instantiate(robotTemplate);
    // GetMaterial gives the renderer a material of its own, while SharedMaterial reads the common
    // one. Writing blue through the former must therefore leave the first robot red.
    auto* otherMesh = other->GetComponent<MeshRenderer>();
    EXPECT_EQ(otherMesh->SharedMaterial(), mesh->SharedMaterial());
    otherMesh->GetMaterial()->color = Color::Blue;
    EXPECT_EQ(mesh->SharedMaterial()->color, Color::Red);

    auto* skin = robot->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(skin->parts.size(), 1u);
    EXPECT_EQ(skin->parts[0].bone.Get(), robot->FindChild("Arm")->GetTransform());
    // The same "#Arm:Transform" must lead to the second robot's own arm. A reference still bound
    // to the prototype or to the first robot would fail here.
    EXPECT_EQ(other->GetComponent<SkinnedMeshRenderer>()->parts[0].bone.Get(),
              other->FindChild("Arm")->GetTransform());
    EXPECT_EQ(skin->parts[0].mesh, Primitives::Shared("Capsule"));
    EXPECT_EQ(skin->parts[0].scale, Vector3(1, 2, 1));

    auto* line = robot->GetComponent<LineRenderer>();
    // The "enabled" key stands beside "fields" in the data, because it belongs to the component as
    // such and not to its registered fields.
    EXPECT_FALSE(line->Enabled());
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 35));
    EXPECT_FALSE(line->useWorldSpace);
    // The alpha keys run from 1 at time 0 to 0.2 at time 1, apart from the colour keys, so the end
    // of the line has the alpha 0.2.
    EXPECT_NEAR(line->colorGradient.Evaluate(1.0f).a, 0.2f, 1e-6f);
    EXPECT_EQ(line->colorGradient.Evaluate(0.0f).r, 1.0f);

    auto* ps = robot->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->startSpeed.max, 4.0f);
    // The curve falls from 1 at time 0 to 0 at time 1, which gives 0.5 halfway.
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime.Evaluate(0.5f), 0.5f);
    ps->Play();
    // The burst is set for time 0, so its 30 particles are there as soon as Play returns, with no
    // step of the harness in between.
    EXPECT_EQ(ps->ParticleCount(), 30);

    auto* camera = robot->FindChild("Eye")->GetComponent<Camera>();
    EXPECT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(camera->clearFlags, CameraClear::Gradient);
    EXPECT_EQ(camera->cullingMask, 3);

    auto* sprite = robot->FindChild("Icon")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->color, Color::Green);
    // The texture has 4 by 2 pixels at 2 pixels per unit: 4 / 2 = 2 wide and 2 / 2 = 1 high. The
    // pivot does not change the size.
    EXPECT_EQ(sprite->Size(), Vector2(2, 1));
}

// A wrong mesh name costs only the mesh: the template still loads, the object is made and the
// MeshRenderer is on it, with a null mesh and a log line that quotes the name.
TEST_F(RenderTemplateTest, AnUnknownMeshIsLoggedAndDrawsNothing) {
    store.Write("Parts/Odd.json", R"({"name": "Odd", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "Teapot"}}]})");
    GameObject* odd = Object::Instantiate(Resources::Load<Template>("Parts/Odd"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetComponent<MeshRenderer>()->mesh, nullptr);
    EXPECT_TRUE(h.Log().Contains("[MeshRenderer] no mesh called \"Teapot\""));
}

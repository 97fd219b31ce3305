/*
 * Builds small worlds of game objects and checks what the draw list makes of them: which opaque
 * meshes share a draw, what is culled, and the order and geometry of what is transparent. The
 * fixture owns the harness, one camera and two shared materials, and Box adds a mesh renderer at a
 * given place. Build then runs one full pass over whatever exists at that moment, so a test that
 * changes the world has to build again to see the effect.
 */
#include "engine/render/DrawList.h"
#include "engine/animation/rig/RigBuilder.h"
#include "engine/animation/rig/RigPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    test::Harness h;
    Camera* camera = nullptr;
    std::shared_ptr<Material> red = std::make_shared<Material>("red", Color::Red);
    std::shared_ptr<Material> glass =
        std::make_shared<Material>("glass", Color(0.5f, 0.5f, 1, 0.5f), RenderMode::Transparent);

    // The camera sits at z -10 and looks along +z, so a box with z below -10 is behind it and a
    // larger z is farther away.
    void SetUp() override {
        GameObject* go = GameObject::Create("camera");
        go->GetTransform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
    }

    MeshRenderer* Box(Vector3 at, std::shared_ptr<Material> material, const char* mesh = "Cube") {
        GameObject* go = GameObject::Create("box");
        go->GetTransform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        // Shared hands out the same mesh for the same name, which lets separate boxes fall into
        // one batch.
        r->mesh = Primitives::Shared(mesh);
        r->SetMaterial(std::move(material));
        return r;
    }

    DrawList Build() {
        DrawList list;
        list.Begin(*camera, 100, 200);
        list.CollectWorld();
        list.Finish();
        return list;
    }
};

} // namespace

// The ten cubes and three spheres share one material, so the mesh alone splits them into two
// batches. The order of the batches is left open, hence the sum 10 + 3 = 13 over both.
TEST_F(DrawListTest, OpaqueMeshesShareADrawPerMaterialAndMesh) {
    for (int i = 0; i < 10; ++i)
        Box({i * 0.1f, 0, 0}, red);
    for (int i = 0; i < 3; ++i)
        Box({0, i * 0.1f, 0}, red, "Sphere");
    DrawList list = Build();
    ASSERT_EQ(list.Opaque().size(), 2u);
    size_t instances = list.Opaque()[0].models.size() + list.Opaque()[1].models.size();
    EXPECT_EQ(instances, 13u);
    EXPECT_EQ(list.DrawCalls(), 2);
    EXPECT_EQ(list.Drawn(), 13);
}

// GetMaterial gives the renderer a material of its own on first use, while SharedMaterial only
// looks. Batches are split by material object, so the two cubes need two draws until SetMaterial
// puts the shared one back.
TEST_F(DrawListTest, AMaterialWrittenThroughOneRendererChangesThatRendererAlone) {
    MeshRenderer* a = Box({0, 0, 0}, red);
    MeshRenderer* b = Box({1, 0, 0}, red);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    Material* own = a->GetMaterial();
    own->color = Color::Green;
    EXPECT_EQ(a->GetMaterial(), own); // made once, then kept
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(red->color, Color::Red);
    EXPECT_EQ(b->SharedMaterial(), red.get());
    EXPECT_EQ(Build().Opaque().size(), 2u);

    a->SetMaterial(red); // back to the shared one
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_EQ(Build().Opaque().size(), 1u);
}

TEST_F(DrawListTest, WhatTheCameraCannotSeeIsCulled) {
    Box({0, 0, 0}, red);
    Box({0, 0, -20}, red);  // behind the camera
    Box({50, 0, 0}, red);   // far to the side
    Box({0, 0, 2000}, red); // beyond the far plane
    Box({3, 0, 0}, red)->GetGameObject()->SetLayer(5);
    // Clears bit 5 alone, so the box on layer 5 is skipped. It counts neither as drawn nor as
    // culled: five boxes give 1 drawn and 3 culled.
    camera->cullingMask = ~(1u << 5);
    DrawList list = Build();
    EXPECT_EQ(list.Drawn(), 1);
    EXPECT_EQ(list.Culled(), 3);

    // A big object whose centre is off screen still shows.
    Box({6, 0, 0}, red)->GetTransform()->SetLocalScale(Vector3(8.0f));
    EXPECT_EQ(Build().Drawn(), 2);
}

// With the camera at z -10 the depths are 15 for the far glass, 10 for the line and 5 for the near
// glass. The two glass cubes share mesh and material but are not merged, because the line has to
// be drawn between them.
TEST_F(DrawListTest, TransparentThingsAreDrawnFarthestFirst) {
    Box({0, 0, 0}, red);
    MeshRenderer* nearGlass = Box({0, 0, -5}, glass);
    Box({0, 0, 5}, glass);
    GameObject* go = GameObject::Create("beam");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->widthMultiplier = 0.1f;
    DrawList list = Build();

    ASSERT_EQ(list.Opaque().size(), 1u);
    ASSERT_EQ(list.TransparentOrder().size(), 3u);
    auto order = list.TransparentOrder();
    EXPECT_FALSE(order[0].dynamic); // z 5
    EXPECT_TRUE(order[1].dynamic);  // the line at z 0
    EXPECT_FALSE(order[2].dynamic); // z -5, nearest, last
    EXPECT_EQ(list.TransparentMeshes()[order[2].index].material, nearGlass->SharedMaterial());
    // Two segments' worth of ribbon: 2 points, 2 vertices each, 2 triangles.
    EXPECT_EQ(list.DynamicVertices().size(), 4u);
    EXPECT_EQ(list.DynamicIndices().size(), 6u);
    EXPECT_EQ(list.DrawCalls(), 4);
}

TEST_F(DrawListTest, LinePointsFollowTheirSpaceWidthAndGradient) {
    GameObject* go = GameObject::Create("beam");
    go->GetTransform()->SetPosition({0, 1, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    line->widthMultiplier = 0.5f;
    line->colorGradient = Gradient(Color::Red, Color::Blue);
    DrawList list = Build();
    // Each point gives two neighbouring vertices, one per side of the ribbon, so point i owns
    // v[2i] and v[2i + 1].
    const auto& v = list.DynamicVertices();
    ASSERT_EQ(v.size(), 6u);
    // Across the line and square to the view, 0.5 apart, around the moved point.
    Vector3 across = v[1].position - v[0].position;
    EXPECT_NEAR(glm::length(across), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::dot(across, Vector3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(across, Vector3(0, 1, 0) - Vector3(0, 0, -10)), 0.0f, 1e-4f);
    EXPECT_NEAR(0.5f * (v[0].position.y + v[1].position.y), 1.0f, 1e-4f);
    EXPECT_NEAR(v[4].position.x, 4.0f, 1e-4f);
    EXPECT_EQ(v[0].color, Color::Red);
    // v[2] belongs to the middle point, halfway from red to blue, where red has dropped to 0.5.
    EXPECT_NEAR(v[2].color.r, 0.5f, 1e-4f);
    EXPECT_EQ(v[5].color, Color::Blue);

    line->SetPositionCount(1); // one point draws nothing
    EXPECT_EQ(Build().DynamicVertices().size(), 0u);
}

TEST_F(DrawListTest, SkinnedPartsFollowTheirBones) {
    GameObject* body = GameObject::Create("body");
    GameObject* arm = GameObject::Create("arm", body);
    arm->GetTransform()->SetLocalPosition({1, 0, 0});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetMaterial(red);
    SkinPart trunk{body->GetTransform(), Primitives::Shared("Capsule")};
    SkinPart hand{arm->GetTransform(), Primitives::Shared("Sphere"), {0, 0.5f, 0}};
    skin->parts = {trunk, hand};
    // The body moves after the parts are set, so the build must read the bones afresh. The hand
    // ends at body (0, 2, 0) + arm (1, 0, 0) + part offset (0, 0.5, 0) = (1, 2.5, 0).
    body->GetTransform()->SetPosition({0, 2, 0});
    DrawList list = Build();
    ASSERT_EQ(list.Opaque().size(), 2u);
    Vector3 placed(0.0f);
    for (auto& b : list.Opaque())
        if (b.mesh == Primitives::Shared("Sphere")) placed = Vector3(b.models[0][3]);
    EXPECT_EQ(placed, Vector3(1, 2.5f, 0));

    Object::Destroy(arm); // its part is left out, the rest still draws
    h.Step();
    EXPECT_EQ(Build().Drawn(), 1);
}

TEST_F(DrawListTest, ARigsShapedPartsBecomeSkinPartsThatFollowTheirBones) {
    GameObject* rig = RigBuilder::Build("Rigs/Humanoid");
    ASSERT_TRUE(rig);
    auto* skin = rig->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMaterials({red, red, red, red, red, red, red, red});
    skin->BindRig(rig);
    size_t shaped = 0;
    RigPart* head = nullptr;
    for (RigPart* p : rig->GetComponentsInChildren<RigPart>(true)) {
        if (!p->IsSocket()) ++shaped;
        if (p->Name() == "Head") head = p;
    }
    ASSERT_GT(shaped, 5u);
    ASSERT_EQ(skin->parts.size(), shaped);
    ASSERT_TRUE(head);

    // Finds the model matrix whose translation lies on the head's centre in world space, or
    // returns a zero matrix if no batch has one. Both sides are read anew on each call, so it can
    // be asked again after the bone has moved.
    auto headModel = [&] {
        DrawList list = Build();
        for (auto& batch : list.Opaque())
            for (auto& m : batch.models)
                if (glm::distance(Vector3(m[3]), head->GetTransform()->TransformPoint(head->center)) < 1e-4f)
                    return m;
        return Matrix4(0.0f);
    };
    EXPECT_NE(headModel(), Matrix4(0.0f));
    head->GetTransform()->SetLocalPosition(head->GetTransform()->LocalPosition() + Vector3(0, 1, 0));
    EXPECT_NE(headModel(), Matrix4(0.0f)); // drawn where the bone went
    // Parts of one shape, size and material share a draw.
    DrawList list = Build();
    EXPECT_EQ(list.Drawn(), static_cast<int>(shaped));
    EXPECT_LT(list.DrawCalls(), static_cast<int>(shaped));
}

/*
 * Checks how a Camera maps between world points, pixels and pick rays, and which of several
 * cameras Camera::Main() returns. The fixture fixes the screen at 1000 by 2000 pixels and Make
 * gives each camera a 60 degree field of view, so the expected pixels can be worked out by hand.
 * Pixels count from the bottom left, and the z of a screen point is its depth ahead of the camera.
 */
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1000, 2000); }
    // The screen size outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { Screen::SetSize(Screen::ReferenceWidth, Screen::ReferenceHeight); }

    Camera* Make(Vector3 position, Vector3 euler) {
        GameObject* go = GameObject::Create("camera");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->fieldOfView = 60.0f;
        return c;
    }

    test::Harness h;
};

void ExpectNear(Vector3 got, Vector3 want, float tolerance = 0.05f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

} // namespace

TEST_F(CameraTest, ProjectsKnownPointsToPixels) {
    const float halfHeight = 10.0f * std::tan(30.0f * Math::Deg2Rad); // at 10 units, fov 60
    const float halfWidth = halfHeight * 0.5f;                        // aspect 1000:2000
    struct Row {
        Vector3 camera, euler, world, screen;
    };
    // Half of halfWidth to the right gives 500 + 250 = 750, and half of halfHeight down gives 1000
    // - 500 = 500. Depth stays 10 off the centre too, as it is measured along the view direction
    // and not along the line to the point.
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {500, 1000, 10}},
        {{0, 0, 0}, {0, 0, 0}, {0, halfHeight, 10}, {500, 2000, 10}}, // top edge
        {{0, 0, 0}, {0, 0, 0}, {-halfWidth, 0, 10}, {0, 1000, 10}},   // left edge
        {{0, 0, 0}, {0, 0, 0}, {halfWidth / 2, -halfHeight / 2, 10}, {750, 500, 10}},
        {{0, 2, -5}, {0, 0, 0}, {0, 2, 5}, {500, 1000, 10}}, // moved camera
        // Turned right by 90 degrees it looks along +X; its right is then -Z.
        {{0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {500, 1000, 10}},
        {{0, 0, 0}, {0, 90, 0}, {10, 0, -halfWidth}, {1000, 1000, 10}},
        // Pitched down 90 degrees it looks along -Y; its up is then +Z.
        {{0, 0, 0}, {90, 0, 0}, {0, -10, halfHeight}, {500, 2000, 10}},
    };
    for (const Row& row : rows) {
        Camera* c = Make(row.camera, row.euler);
        ExpectNear(c->WorldToScreenPoint(row.world), row.screen, 0.1f);
        // And back: the pixel and its distance give the point again.
        ExpectNear(c->ScreenToWorldPoint(row.screen), row.world, 0.01f);
        Object::DestroyImmediate(c->GetGameObject());
    }
}

TEST_F(CameraTest, PickRaysLeaveTheNearPlaneThroughThePixel) {
    Camera* c = Make({1, 2, 3}, {0, 0, 0});
    Ray centre = c->ScreenPointToRay({500, 1000});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-4f);
    ExpectNear(centre.origin, {1, 2, 3 + c->nearClip}, 1e-3f);

    Vector3 target(3, -1, 20);
    Vector3 pixel = c->WorldToScreenPoint(target);
    Ray ray = c->ScreenPointToRay({pixel.x, pixel.y});
    // The pixel's depth is not handed to the ray, so the distance is measured from the ray's own
    // origin. GetPoint(along) meets the target only if the direction has unit length.
    float along = glm::length(target - ray.origin);
    ExpectNear(ray.GetPoint(along), target, 0.01f);
}

TEST_F(CameraTest, TheEnabledCameraOfLowestDepthRenders) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = Make({0, 0, 0}, {0, 0, 0});
    Camera* second = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), first); // equal depth: the first enabled
    second->depth = -1.0f;
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again, second would be the main camera, so the null below comes from its
    // destruction, which is complete after the step.
    second->SetEnabled(true);
    Object::Destroy(second->GetGameObject());
    h.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

/*
 * Runs particle systems in harness steps of 0.1 second and checks how many particles there are,
 * how they move and how they are drawn. Make applies a test's setup inside a build batch, before
 * the component wakes and starts to play. It first sets a rate of zero and a lifetime of 100
 * seconds, so that counts change only through what the test asks for. The last test follows a
 * particle through a camera and a DrawList down to its vertices.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    test::Harness h{0.1};

    // Configured before it wakes, as a template would have it.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup) {
        Runtime::BeginBuild();
        GameObject* go = GameObject::Create("effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->startLifetime = 100.0f;
        ps->rateOverTime = 0.0f;
        setup(*ps);
        Runtime::EndBuild({go});
        return ps;
    }
};

} // namespace

TEST_F(ParticleSystemTest, RateAndBurstsEmitOverTheDurationThenStop) {
    auto* ps = Make([](ParticleSystem& p) {
        p.duration = 1.0f;
        p.looping = false;
        p.rateOverTime = 10.0f;
        p.bursts = {{0.0f, 5}, {0.5f, 3, 2, 0.1f}};
    });
    EXPECT_EQ(ps->ParticleCount(), 5); // the burst at 0 goes out on play
    h.Step(5);                         // t = 0.5: five from the rate, the first of the two bursts
    EXPECT_EQ(ps->ParticleCount(), 5 + 5 + 3);
    h.Step(7);
    // At t = 1.2 the duration is over: ten from the rate within the first second, and 2 * 3 from
    // the burst that fired at 0.5 and again 0.1 later.
    EXPECT_EQ(ps->ParticleCount(), 5 + 10 + 6);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()); // until its particles are gone
}

TEST_F(ParticleSystemTest, ALoopingSystemFiresItsBurstsEveryCycle) {
    auto* ps = Make([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.bursts = {{0.2f, 4}};
    });
    // With a cycle of 0.5 the burst falls at 0.2 and 0.7, so one has fired by t = 0.3 and two by t
    // = 0.8.
    h.Step(3);
    EXPECT_EQ(ps->ParticleCount(), 4);
    h.Step(5);
    EXPECT_EQ(ps->ParticleCount(), 8);
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(ParticleSystemTest, ParticlesAgeMoveFallAndDie) {
    auto* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.1f;
        p.bursts = {{0.0f, 3}};
        p.startLifetime = 1.0f;
        // No starting speed and, below, no shape radius leave gravity as the one thing that moves
        // the particles.
        p.startSpeed = 0.0f;
        p.gravityModifier = 1.0f;
        p.simulationSpace = SimulationSpace::World;
        p.shapeRadius = 0.0f;
    });
    h.Step(5);
    ASSERT_EQ(ps->ParticleCount(), 3);
    // Refers into the system's own storage, so it is read only before the next step, in which the
    // particles die.
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    // An exact fall over 0.5 seconds covers 9.81 * 0.25 / 2 = 1.23; the looser bound allows for
    // how the steps add up.
    EXPECT_LT(p.position.y, -1.0f);
    h.Step(6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, GameTimeDrivesThemAndStopLetsThemPlayOut) {
    auto* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 4}};
        p.rateOverTime = 10.0f;
    });
    h.Step(2);
    int count = ps->ParticleCount();
    float age = ps->Particles()[0].age;
    Time::SetTimeScale(0.0f);
    h.Step(5);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_EQ(ps->Particles()[0].age, age);
    // The time scale is global, so it goes back to 1 before the later steps need time to pass.
    Time::SetTimeScale(1.0f);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    h.Step(2);
    EXPECT_EQ(ps->ParticleCount(), count); // no new ones, the old ones live on
    EXPECT_TRUE(ps->IsAlive());
    // Passing true removes the living particles at once, where the plain Stop only ended emission.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Playing starts again from time 0, so the burst of 4 goes out within the call.
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 4);
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 7);
    // Seven are alive, so one place is left and nine of the next ten are dropped.
    ps->maxParticles = 8;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverTheLifetime) {
    GameObject* cam = GameObject::Create("camera");
    // The camera looks along +Z, so from z = -10 it has the effect at the origin in view.
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    auto* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.0f, 1}};
        p.startLifetime = 1.0f;
        p.startSpeed = 0.0f;
        p.startSize = 2.0f;
        p.sizeOverLifetime = Curve::Linear(1.0f, 0.0f);
        p.colorOverLifetime = Gradient(Color::White, Color::Clear);
        p.startColor = Gradient(Color::Red);
    });
    h.Step(5);
    ASSERT_EQ(ps->ParticleCount(), 1);
    DrawList list;
    // Begin sets the camera and the 100 x 100 view before anything is collected, and the vertices
    // are read after Finish.
    list.Begin(*camera, 100, 100);
    list.CollectWorld();
    list.Finish();
    const auto& v = list.DynamicVertices();
    // One particle makes a quad of four vertices. At age 0.5 of a lifetime of 1 it is halfway
    // along both the size curve and the colour gradient.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(glm::length(v[1].position - v[0].position), 1.0f, 1e-3f); // half of 2
    EXPECT_NEAR(v[0].color.a, 0.5f, 1e-3f);
    // Red is at 0.5 although the start colour is full red, so the fade reaches the colour channels
    // as well as alpha.
    EXPECT_NEAR(v[0].color.r, 0.5f, 1e-3f);
    EXPECT_EQ(v[0].color.g, 0.0f);
}

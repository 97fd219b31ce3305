#include "Src/Scripts/Weapons/Kill.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Holvane;

namespace {

// Enemy templates nest these and rely on every collider starting off and the Kill being lethal.
TEST(WeaponTemplates, EachLoadsLethalWithItsCollidersOff) {
    for (const char* name : {"Axe", "Bow", "Mass", "Spear0", "Spear1", "Sword"}) {
        SCOPED_TRACE(name);
        engine::test::Harness h;
        engine::GameObject* w = h.Instantiate(std::string("Weapons/") + name);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
        Kill* kill = w->GetComponent<Kill>();
        ASSERT_NE(kill, nullptr);
        EXPECT_TRUE(kill->ejection);
        EXPECT_GE(kill->force, 500);
        EXPECT_FALSE(kill->origin);
        auto colliders = w->GetComponentsInChildren<engine::Collider>(true);
        ASSERT_FALSE(colliders.empty());
        for (auto* c : colliders) {
            EXPECT_FALSE(c->Enabled());
            EXPECT_TRUE(c->IsTrigger());
        }
        EXPECT_GE(w->GetComponentsInChildren<engine::MeshRenderer>().size(), 3u);
    }
}

} // namespace

// When a contact handler comes or goes while its object already touches another: it hears
// the pair from its enter on, and nothing once it is gone.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/IContactHandler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Writes "<Event>:<other object>" into a log that outlives it.
class Listener : public Behaviour, public IContactHandler {
public:
    Events* log = nullptr;

    void OnCollisionEnter(const Collision& c) override { Add("Enter", c.collider); }
    void OnCollisionStay(const Collision& c) override { Add("Stay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Add("Exit", c.collider); }
    void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Add("TriggerExit", other); }

private:
    void Add(const char* what, Collider* other) {
        const std::string entry = std::string(what) + ":" + other->Name();
        // Repeated stays fold into one.
        if (log->empty() || log->back() != entry) log->push_back(entry);
    }
};
const auto regListener = Reflect<Listener>("ContactHandlerTestListener").Base<Behaviour>();

enum class Act { Wait, Add, Remove };
struct Moment {
    Act act;
    int frames = 0; // for Wait
};

struct Case {
    const char* name;
    bool floorListens;   // the other side has a handler throughout
    bool zone;           // the block rests inside a trigger instead of being watched on the floor
    bool listensAtStart; // the block's handler is there from the first step
    std::vector<Moment> moments;
    Events expected; // the block's handlers, "|" at each add or remove; the block is lifted away last
};

TEST(ContactHandlerTest, AHandlerHearsThePairFromItsArrivalAndNothingAfterItGoes) {
    const Moment wait{Act::Wait, 5}, add{Act::Add}, remove{Act::Remove};
    const Moment asleep{Act::Wait, 150}; // resting for three seconds
    const Case cases[] = {
        {"there from the start", false, false, true, {wait}, {"Enter:floor", "Stay:floor", "Exit:floor"}},
        {"added while touching",
         false,
         false,
         false,
         {wait, add, wait},
         {"|", "Enter:floor", "Stay:floor", "Exit:floor"}},
        {"added while the other side already listens",
         true,
         false,
         false,
         {wait, add, wait},
         {"|", "Enter:floor", "Stay:floor", "Exit:floor"}},
        {"added while both sleep",
         false,
         false,
         false,
         {asleep, add, wait},
         {"|", "Enter:floor", "Stay:floor", "Exit:floor"}},
        {"removed mid-contact", false, false, true, {wait, remove, wait}, {"Enter:floor", "Stay:floor", "|"}},
        {"removed while the other side still listens",
         true,
         false,
         true,
         {wait, remove, wait},
         {"Enter:floor", "Stay:floor", "|"}},
        {"removed, then added back while touching",
         false,
         false,
         true,
         {wait, remove, wait, add, wait},
         {"Enter:floor", "Stay:floor", "|", "|", "Enter:floor", "Stay:floor", "Exit:floor"}},
        {"added inside a trigger",
         false,
         true,
         false,
         {wait, add, wait},
         {"|", "TriggerEnter:zone", "TriggerStay:zone", "TriggerExit:zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h{0.02};
        Events seen, floorSeen;
        GameObject* floor = GameObject::Create("floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        if (c.floorListens) floor->AddComponent<Listener>()->log = &floorSeen;
        // In the trigger case the block floats inside the zone, clear of the floor.
        const glm::vec3 rest = c.zone ? glm::vec3(0, 3, 0) : glm::vec3(0, 0.5f, 0);
        if (c.zone) {
            GameObject* zone = GameObject::Create("zone");
            zone->GetTransform()->SetPosition(rest);
            auto* box = zone->AddComponent<BoxCollider>();
            box->SetSize({3, 3, 3});
            box->SetTrigger(true);
        }
        GameObject* block = GameObject::Create("block");
        block->GetTransform()->SetPosition(rest);
        block->AddComponent<BoxCollider>();
        auto* rb = block->AddComponent<Rigidbody>();
        rb->SetUseGravity(!c.zone);
        if (c.listensAtStart) block->AddComponent<Listener>()->log = &seen;
        for (const Moment& m : c.moments) {
            if (m.act == Act::Wait) {
                h.Step(m.frames);
                if (m.frames >= asleep.frames) {
                    ASSERT_TRUE(rb->IsSleeping());
                }
            } else if (m.act == Act::Add) {
                seen.push_back("|");
                block->AddComponent<Listener>()->log = &seen;
            } else {
                seen.push_back("|");
                Object::DestroyImmediate(block->GetComponent<Listener>());
            }
        }
        block->GetTransform()->SetPosition({0, 10, 0});
        rb->SetUseGravity(false);
        h.Step(2);
        EXPECT_EQ(seen, c.expected);
        if (c.floorListens) {
            EXPECT_EQ(floorSeen, (Events{"Enter:block", "Stay:block", "Exit:block"}));
        }
    }
}

} // namespace

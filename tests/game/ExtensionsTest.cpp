/*
 * Checks small helper functions by calling them directly: child look-ups by name, shuffles and
 * removals, JSON arrays, text and colour conversion, vector tests, easing curves, and changes to
 * renderers, textures, transforms and fades. Helpers without scene state are compared with literal
 * results. Tests that need game objects first create an engine harness, build a small tree under
 * it, call the helper and read the objects back. Where a bad input is expected to be reported, the
 * engine log is read as well, so the order of calls around a log check matters.
 */
#include "Src/Scripts/Extensions/HVTransformExtensions.h"
#include "Src/Scripts/Extensions/HvArrayExtensions.h"
#include "Src/Scripts/Extensions/HvFloatExtensions.h"
#include "Src/Scripts/Extensions/HvIntegerExtensions.h"
#include "Src/Scripts/Extensions/HvMeshExtensions.h"
#include "Src/Scripts/Extensions/HvRectExtensions.h"
#include "Src/Scripts/Extensions/HvRendererExtensions.h"
#include "Src/Scripts/Extensions/HvSceneObjectExtensions.h"
#include "Src/Scripts/Extensions/HvStringExtensions.h"
#include "Src/Scripts/Extensions/HvTextureExtensions.h"
#include "Src/Scripts/Extensions/HvVectorExtensions.h"
#include "Src/Scripts/Extensions/JsonUtilityArray.h"
#include "Src/Scripts/Utils/UtilsEase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// gtest makes a new fixture object for each test, so the tree is rebuilt each time. Three objects
// share the name Target at different depths, which lets the returned pointer show how far and in
// which order a look-up searched.
class SceneObjectExtensionsTest : public ::testing::Test {
protected:
    // root
    //   A
    //     Target (deep, found only when no earlier branch matches)
    //   Button1
    //   Target
    //     Target (inside a match: not collected)
    void SetUp() override {
        root = GameObject::Create("Root");
        // A has to be created before the direct Target: the recursive look-up is expected to go
        // through the first child's subtree first, and with the two swapped it would meet the
        // direct one before the deep one.
        a = GameObject::Create("A", root);
        deep = GameObject::Create("Target", a);
        GameObject::Create("Button1", root);
        direct = GameObject::Create("Target", root);
        // The pointer is not kept. If a list look-up went on searching inside a match, this object
        // would turn up as a third entry.
        GameObject::Create("Target", direct);
    }

    // As a member it is constructed before SetUp runs, so the engine exists by the time the tree
    // is created. The pointers below are borrowed; the fixture deletes none of them.
    engine::test::Harness h;
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* deep = nullptr;
    GameObject* direct = nullptr;
};

TEST_F(SceneObjectExtensionsTest, LookUpsFollowTheirOrder) {
    // The plain look-up stays with direct children, so the Target under A is passed over although
    // it comes earlier in the tree.
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByName(root, "Target"), direct);
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByNameStart(root, "Butt")->Name(), "Button1");
    // The first child's subtree is searched before the later direct child.
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByNameRec(root, "Target"), deep);
    auto all = HvSceneObjectExtensions::GetChildrenByNameRec(root, "Target");
    // Comparing whole vectors fixes the order as well as the content: deep is reached through A,
    // then direct.
    EXPECT_EQ(all, (std::vector<GameObject*>{deep, direct}));
    EXPECT_FALSE(h.Log().Contains("do not have object"));
}

// The last argument turns reporting on and is off by default. The returned value is the same
// either way: null for one child, an empty list for several.
TEST_F(SceneObjectExtensionsTest, MissesAreReportedOnlyWithTheFlag) {
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByName(root, "Nope"), nullptr);
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByNameRec(root, "Nope"), nullptr);
    // This has to come before the flagged calls. The log keeps its lines, so the same text would
    // be found once one of them has reported a miss.
    EXPECT_FALSE(h.Log().Contains("do not have object"));

    EXPECT_EQ(HvSceneObjectExtensions::GetChildByName(root, "Nope", true), nullptr);
    // The search starts at A, and the message names that starting object, not the root of the
    // tree.
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByNameRec(a, "Gone", true), nullptr);
    EXPECT_TRUE(HvSceneObjectExtensions::GetChildrenByNameRec(root, "None", true).empty());
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Root do not have object Nope"));
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "A do not have object Gone"));
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Root do not have object None"));
    // A null parent counts as a miss and gives null.
    EXPECT_EQ(HvSceneObjectExtensions::GetChildByName(nullptr, "X"), nullptr);
}

TEST_F(SceneObjectExtensionsTest, AddChildRectPlacesASizedRectangle) {
    GameObject* child = HvSceneObjectExtensions::AddChildRect(root, "Panel", 120.0f, 40.0f);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(engine::RectTransform::Find(child)->SizeDelta(), glm::vec2(120.0f, 40.0f));
    // The layer has to reach every depth: deep lies two levels below the root, and the new
    // rectangle was added after the rest of the tree.
    HvSceneObjectExtensions::SetLayerRec(root, 5);
    EXPECT_EQ(deep->Layer(), 5);
    EXPECT_EQ(child->Layer(), 5);
}

TEST(ArrayExtensionsTest, SeededShuffleIsADeterministicPermutation) {
    std::vector<int> input(20);
    // Fills in 0 to 19, all different, so a lost or doubled element cannot hide from the
    // permutation check.
    std::iota(input.begin(), input.end(), 0);
    auto first = HvArrayExtensions::Random(input, 42u);
    auto again = HvArrayExtensions::Random(input, 42u);
    EXPECT_EQ(first, again);
    // A shuffle may in principle return its input unchanged, but the fixed seed makes the result
    // repeatable, so this check cannot fail now and then.
    EXPECT_NE(first, input);
    EXPECT_NE(first, HvArrayExtensions::Random(input, 43u));
    // This form of is_permutation reads as many elements from input as first holds, so first must
    // not be longer than input.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), input.begin()));
    EXPECT_EQ(input[0], 0); // the copy's source is untouched
    EXPECT_EQ(input[19], 19);

    // One element and no element are the smallest inputs: there is nothing to swap, and the empty
    // list must not lead to an index being drawn.
    std::vector<int> one{7};
    EXPECT_EQ(HvArrayExtensions::RandomSelf(one, 1u), std::vector<int>{7});
    std::vector<int> none;
    EXPECT_TRUE(HvArrayExtensions::RandomSelf(none).empty());
}

// RemoveAt returns a new list and leaves v alone: after the first call index 2 still removes the
// 3. An index of 3 or -1 lies outside 0 to 2 and gives back an equal list.
TEST(ArrayExtensionsTest, RemoveAtEdgesAndOutOfRange) {
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(HvArrayExtensions::RemoveAt(v, 0), (std::vector<int>{2, 3}));
    EXPECT_EQ(HvArrayExtensions::RemoveAt(v, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(HvArrayExtensions::RemoveAt(v, 3), v);
    EXPECT_EQ(HvArrayExtensions::RemoveAt(v, -1), v);
}

TEST(JsonUtilityArrayTest, RoundTripsAndRejectsNonArrays) {
    EXPECT_EQ(JsonUtilityArray<int>::ToJson({1, 0, 2}), "[1,0,2]");
    EXPECT_EQ(JsonUtilityArray<int>::ToJson({}), "[]");
    // The quote inside the text must come out escaped, or it would end the JSON string early.
    EXPECT_EQ(JsonUtilityArray<std::string>::ToJson({"a\"b"}), R"(["a\"b"])");
    EXPECT_EQ(JsonUtilityArray<int>::FromJson("[1,0,2]"), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(JsonUtilityArray<int>::FromJson("[]").empty());

    // Created after the valid inputs, so the count covers just the three bad ones: an object, an
    // array cut short and an element of the wrong type. Each gives an empty list and one log line.
    engine::LogCapture log;
    EXPECT_TRUE(JsonUtilityArray<int>::FromJson("{\"a\":1}").empty());
    EXPECT_TRUE(JsonUtilityArray<int>::FromJson("[1,").empty());
    EXPECT_TRUE(JsonUtilityArray<int>::FromJson("[\"x\"]").empty());
    EXPECT_EQ(log.Count("[JsonUtilityArray]"), 3);
}

// The helpers run while the table is being filled, so a failing row prints the text it got and the
// text it wanted, not the input. The fraction of a second is cut, not rounded: 75.9 is 75 whole
// seconds, 1 * 60 + 15, hence 01:15. Minutes do not roll over into hours, so 3600 gives 60:00.
TEST(FormattingTest, Table) {
    struct Case {
        std::string got, want;
    };
    // 11, 12, 13, 111 and 112 take th although they end in 1, 2 or 3, while 21 takes st. The
    // lowest int has no positive counterpart in int, so grouping its digits must not rely on
    // negating it. A space goes in where a capital follows a small letter: PlayerNameXY is split
    // before N and X, while HTMLParser has no such place and stays whole.
    const Case cases[] = {
        {HvIntegerExtensions::ToStringWithSuffix(1), "1st"},
        {HvIntegerExtensions::ToStringWithSuffix(2), "2nd"},
        {HvIntegerExtensions::ToStringWithSuffix(3), "3rd"},
        {HvIntegerExtensions::ToStringWithSuffix(4), "4th"},
        {HvIntegerExtensions::ToStringWithSuffix(11), "11th"},
        {HvIntegerExtensions::ToStringWithSuffix(12), "12th"},
        {HvIntegerExtensions::ToStringWithSuffix(13), "13th"},
        {HvIntegerExtensions::ToStringWithSuffix(21), "21st"},
        {HvIntegerExtensions::ToStringWithSuffix(111), "111th"},
        {HvIntegerExtensions::ToStringWithSuffix(112), "112th"},
        {HvFloatExtensions::ToStringTime(0.0f), "00:00"},
        {HvFloatExtensions::ToStringTime(59.99f), "00:59"},
        {HvFloatExtensions::ToStringTime(75.9f), "01:15"},
        {HvFloatExtensions::ToStringTime(3600.0f), "60:00"},
        {HvFloatExtensions::ToStringTime(std::numeric_limits<float>::quiet_NaN()), "00:00"},
        {HvIntegerExtensions::ToDisplay(1234567), "1,234,567"},
        {HvIntegerExtensions::ToDisplay(999), "999"},
        {HvIntegerExtensions::ToDisplay(-1000), "-1,000"},
        {HvIntegerExtensions::ToDisplay(std::numeric_limits<int>::min()), "-2,147,483,648"},
        {HvStringExtensions::ToCapitalize(""), ""},
        {HvStringExtensions::ToCapitalize("a"), "A"},
        {HvStringExtensions::ToCapitalize("hello world"), "Hello world"},
        {HvStringExtensions::AddSpacesToSentence("PlayerNameXY"), "Player Name XY"},
        {HvStringExtensions::AddSpacesToSentence("HTMLParser"), "HTMLParser"},
        {HvStringExtensions::ToCamelCase("PlayerName"), "playerName"},
        {HvStringExtensions::ToCamelCase("player name"), "playerName"},
        {HvStringExtensions::ToCamelCase(""), ""},
        {HvStringExtensions::EnumToString("LevelFinished"), "Level finished"},
        {HvStringExtensions::EnumToString(""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(FormattingTest, HtmlColours) {
    EXPECT_EQ(HvStringExtensions::ToColor("#FF0000"), engine::Color::Red);
    // In the short form each digit stands for a pair: 0f0 is read as 00FF00.
    EXPECT_EQ(HvStringExtensions::ToColor("#0f0"), engine::Color::Green);
    // A fourth pair is the alpha, so the final 00 keeps the blue but makes it fully transparent.
    EXPECT_EQ(HvStringExtensions::ToColor("#0000FF00"), engine::Color::Blue.WithAlpha(0.0f));
    EXPECT_EQ(HvStringExtensions::ToColor("White"), engine::Color::White);
    engine::LogCapture log;
    // Two digits fit none of the accepted lengths. Bad input yields Clear and one log line for
    // each call.
    EXPECT_EQ(HvStringExtensions::ToColor("#12"), engine::Color::Clear);
    EXPECT_EQ(HvStringExtensions::ToColor("notacolour"), engine::Color::Clear);
    EXPECT_EQ(log.Count("[HvStringExtensions]"), 2);
}

// The result is the sign of the given number against the length: 4 against length 5 gives -1, 5
// against 5 gives 0, and 2 against distance 1 gives 1. The 3-4-5 triangle keeps the length a whole
// number, so the equal case is not upset by rounding.
TEST(VectorExtensionsTest, ComparisonsAndRing) {
    EXPECT_EQ(HvVectorExtensions::CompareMagnitude(glm::vec3(3, 4, 0), 4.0f), -1);
    EXPECT_EQ(HvVectorExtensions::CompareMagnitude(glm::vec2(3, 4), 5.0f), 0);
    EXPECT_EQ(HvVectorExtensions::CompareDistance(glm::vec2(1, 1), glm::vec2(1, 2), 2.0f), 1);
    // A fixed seed gives the same fifty points on each run.
    engine::Random::Seed(7);
    for (int i = 0; i < 50; ++i) {
        float d = glm::length(HvVectorExtensions::GetPointBetweenCircle(2.0f, 3.0f));
        // The small margin allows for rounding when a point on the ring's edge is turned back into
        // a length.
        EXPECT_GE(d, 2.0f - 1e-4f);
        EXPECT_LE(d, 3.0f + 1e-4f);
    }
}

TEST(UtilsEaseTest, EndsAndMidpoints) {
    using Holvane::UtilsEase;
    struct Case {
        const char* name;
        float (*f)(float);
        float mid; // value at 0.5
    };
    // The midpoints follow from the powers of 0.5: InQuad is 0.5^2 = 0.25 and OutQuad its mirror,
    // 1 - 0.25 = 0.75; InQuint is 0.5^5 = 0.03125 and OutQuint 0.96875. The InOut curves join
    // their two halves at 0.5.
    const Case cases[] = {
        {"InQuad", UtilsEase::InQuad, 0.25f},        {"OutQuad", UtilsEase::OutQuad, 0.75f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.5f},   {"InCubic", UtilsEase::InCubic, 0.125f},
        {"OutCubic", UtilsEase::OutCubic, 0.875f},   {"InOutCubic", UtilsEase::InOutCubic, 0.5f},
        {"InQuart", UtilsEase::InQuart, 0.0625f},    {"OutQuart", UtilsEase::OutQuart, 0.9375f},
        {"InOutQuart", UtilsEase::InOutQuart, 0.5f}, {"InQuint", UtilsEase::InQuint, 0.03125f},
        {"OutQuint", UtilsEase::OutQuint, 0.96875f}, {"InOutQuint", UtilsEase::InOutQuint, 0.5f},
    };
    // For the InOut curves these three points would also fit a straight line, so the checks after
    // the loop sample 0.25, where the power shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.f(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(c.f(1.0f), 1.0f);
        EXPECT_FLOAT_EQ(c.f(0.5f), c.mid);
    }
    // Just below the switch, the first branch: 2 * 0.25^2 and 8 * 0.25^4.
    EXPECT_FLOAT_EQ(UtilsEase::InOutQuad(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(UtilsEase::InOutQuart(0.25f), 0.03125f);
}

} // namespace
namespace {

TEST(RendererExtensionsTest, ColourChangesStayOnThisRendererAndSlotsAreKept) {
    engine::test::Harness h;
    auto shared = std::make_shared<const engine::Material>("Shared", engine::Color::Red);
    auto* renderer = GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(HvRendererExtensions::GetOpacity(renderer), 0.0f); // no material
    // Both slots share one material, so the test can see that a change reaches the second slot and
    // that the slot count survives.
    renderer->SetSharedMaterials({shared, shared});

    HvRendererExtensions::SetOpacity(renderer, 0.25f);
    EXPECT_EQ(HvRendererExtensions::GetOpacity(renderer), 0.25f);
    // Just the alpha changes: the second slot is still red, now at 0.25.
    EXPECT_EQ(renderer->GetMaterial(1)->color, engine::Color::Red.WithAlpha(0.25f));
    EXPECT_EQ(shared->color, engine::Color::Red); // the shared material is never written

    auto other = std::make_shared<const engine::Material>("Other", engine::Color::Blue);
    HvSceneObjectExtensions::ChangeAllMaterial(renderer->GetGameObject(), other);
    // ASSERT stops the test here if a slot was lost, before slot 1 is indexed.
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->SharedMaterials()[1], other);
}

TEST(TextureExtensionsTest, ReplaceColorTouchesOnlyMatchingPixels) {
    auto texture = std::make_shared<engine::Texture>(engine::Image(2, 1, engine::Color::White));
    // This is a copy of the pixels. Editing it leaves the texture as it was until SetImage hands
    // it back.
    engine::Image image = texture->GetImage();
    image.Set(1, 0, engine::Color::Black);
    texture->SetImage(image);

    auto copy = HvTextureExtensions::Duplicate(texture.get());
    HvTextureExtensions::ReplaceColor(copy.get(), engine::Color::White, engine::Color::Red);
    EXPECT_EQ(copy->GetImage().At(0, 0), engine::Color::Red);
    EXPECT_EQ(copy->GetImage().At(1, 0), engine::Color::Black);
    EXPECT_EQ(texture->GetImage().At(0, 0), engine::Color::White); // the source is a separate texture
    EXPECT_EQ(HvTextureExtensions::Duplicate(nullptr), nullptr);
}

// The parent stands at (1, 2, 3) with scale 2, so the child's local (5, 5, 5) puts it at (11, 12,
// 13) in the world. The non-trivial parent is what makes a world reset and a local reset give
// different results.
TEST(TransformExtensionsTest, ResetsRectSidesAndMeshSize) {
    engine::test::Harness h;
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetLocalPosition({1, 2, 3});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent);
    child->GetTransform()->SetLocalPosition({5, 5, 5});
    child->GetTransform()->SetLocalScale({3, 1, 1});

    Holvane::HVTransformExtensions::ResetWorldTransform(child->GetTransform());
    // World zero is not local zero here: under this parent the child's local position becomes
    // (-0.5, -1, -1.5).
    EXPECT_EQ(child->GetTransform()->Position(), glm::vec3(0.0f));
    EXPECT_EQ(child->GetTransform()->LocalScale(), glm::vec3(1.0f));
    Holvane::HVTransformExtensions::ResetLocalTransform(child->GetTransform());
    // With its local position cleared, the child sits exactly on its parent.
    EXPECT_EQ(child->GetTransform()->Position(), glm::vec3(1, 2, 3));

    auto* holder = child->AddComponent<engine::MeshRenderer>();
    // A renderer without a mesh name has size zero.
    EXPECT_EQ(Holvane::HvMeshExtensions::GetRealSize(holder), glm::vec3(0.0f));
    holder->SetMeshName("Cube");
    EXPECT_EQ(Holvane::HvMeshExtensions::GetRealSize(holder), glm::vec3(2.0f)); // unit cube, world scale 2

    auto* image = HvSceneObjectExtensions::AddChildRect<engine::UiImage>(parent, "Panel", 10, 10);
    auto* rect = engine::RectTransform::Find(image->GetGameObject());
    HvRectExtensions::SetLeft(rect, 4);
    HvRectExtensions::SetRight(rect, 6);
    HvRectExtensions::SetTop(rect, 7);
    HvRectExtensions::SetBottom(rect, 8);
    // Left and bottom go straight into the minimum offset. Right and top are insets from the far
    // edges, so they are stored negated: 6 and 7 become -6 and -7.
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(4, 8));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-6, -7));
}

TEST(SceneObjectExtensionsTypedTest, TypedChildTakesTheTypeNameAndMissesNameTheType) {
    engine::test::Harness h;
    GameObject* root = GameObject::Create("Root");
    auto* renderer = HvSceneObjectExtensions::AddChild<engine::MeshRenderer>(root);
    EXPECT_EQ(renderer->GetGameObject()->Name(), "MeshRenderer");
    // The root itself is asked, and the renderer sits on its child, so this is a miss that names
    // the type. The variant that includes children finds it.
    EXPECT_EQ(HvSceneObjectExtensions::GetComponentAssert<engine::MeshRenderer>(root), nullptr);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Root do not have object MeshRenderer"));
    EXPECT_EQ(HvSceneObjectExtensions::GetComponentInChildrenAssert<engine::MeshRenderer>(root), renderer);
}

// The harness runs at 0.05 seconds a frame. Half a second into the first fade the alphas are
// between their ends, which is what makes the later jump to its end visible.
TEST(SceneObjectExtensionsFadeTest, FadeAllCompletesTheRunningFadeThenTweensImagesAndTexts) {
    engine::test::Harness h{0.05};
    GameObject* root = GameObject::Create("Root");
    auto* image = root->AddComponent<engine::UiImage>();
    auto* text = GameObject::Create("Label", root)->AddComponent<engine::Text>();

    HvSceneObjectExtensions::FadeAll(root, 0.0f, 1.0f);
    h.StepSeconds(0.5);
    EXPECT_GT(image->GetColor().a, 0.0f);
    EXPECT_LT(text->GetColor().a, 1.0f);
    // The first fade jumps to its end before the second starts from there.
    HvSceneObjectExtensions::FadeAll(root, 1.0f, 1.0f);
    h.Step();
    // Starting from 0, one frame of a one-second fade moves the alpha only a little. Had the
    // second fade started from the half-faded value, it would already be above this limit.
    EXPECT_LT(image->GetColor().a, 0.2f);
    // Runs past the one-second fade, so the end value can be compared exactly.
    h.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
}

} // namespace

/*
 * Checks where rectangles end up on screen and when the layout passes run. Each test sets anchors,
 * sizes or layout properties, then reads Size and WorldCorners, whose entries 0, 1 and 2 are the
 * lower-left, upper-left and upper-right corners. The plain RectTransform tests build their own
 * harness and a parent outside any canvas, while the UiLayout tests use the canvas, root and
 * harness of their fixture. Groups and fitters work in a layout pass, so those tests call
 * UiSystem::UpdateLayout or step the harness before they read results.
 */
#include "UiTestSupport.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/IRectSizeHandler.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <functional>

using namespace engine;

// Takes canvas, root and h from UiTest; the UiRectTransform and UiCanvasScaler tests do without
// that fixture.
class UiLayout : public UiTest {};

namespace {

// Counts the size callbacks that reach its object, so a test can tell a resize from a mere move or
// a repeated value.
class SizeProbe : public Behaviour, public IRectSizeHandler {
public:
    int changes = 0;
    void OnRectSizeChanged() override { ++changes; }
};
// Being at namespace scope, this is set up before a test body runs, so the type is described by
// the time AddComponent needs it.
const auto regProbe = Reflect<SizeProbe>("UiLayoutTest.SizeProbe").Base<Behaviour>();

// A free parent of 400 x 200 centred on the origin.
RectTransform* Parent() {
    auto* rt = RectTransform::Of(GameObject::Create("parent"));
    // The edges lie at -200 and 200 across and at -100 and 100 upwards; the expected corners below
    // are worked out from these.
    rt->SetSizeDelta({400.0f, 200.0f});
    return rt;
}

RectTransform* ChildOf(RectTransform* parent, const std::string& name = "child") {
    return RectTransform::Of(GameObject::Create(name, parent->GetGameObject()));
}

} // namespace

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot sits at the
// position offset from its point within the anchor span, and the lower-left corner is the pivot
// less pivot times size.
TEST(UiRectTransform, AnchorsAndPivotPlaceTheRectangle) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 local, size, lowerLeft;
    };
    // In "stretched across, left pivot" the width is 400 - 10 = 390 and the pivot x is -200 + 5 =
    // -195. Its height does not stretch, so it is the plain 30, and the corner lies half of that
    // below the centre, at -15.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0, 0},
         {100, 50},
         {-50, -25}},
        {"lower-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {-190, -80},
         {100, 50},
         {-190, -80}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {190, 80}, {100, 50}, {90, 30}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {0, 0},
         {380, 160},
         {-190, -80}},
        {"stretched across, left pivot",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {5, 0},
         {-10, 30},
         {-195, 0},
         {390, 30},
         {-195, -15}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {100, 40},
         {0, 0},
         {100, 40},
         {-25, -30}},
    };
    test::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = ChildOf(Parent());
        // A new parent and child per case, so no case starts from the anchors of the one before.
        rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        glm::vec3 local = rt->GetTransform()->LocalPosition();
        EXPECT_FLOAT_EQ(local.x, c.local.x);
        EXPECT_FLOAT_EQ(local.y, c.local.y);
        EXPECT_EQ(rt->Size(), c.size);
        // For the off-centre pivot the corner is -0.25 * 100 = -25 across and -0.75 * 40 = -30
        // upwards.
        glm::vec3 corner = rt->WorldCorners()[0];
        EXPECT_FLOAT_EQ(corner.x, c.lowerLeft.x);
        EXPECT_FLOAT_EQ(corner.y, c.lowerLeft.y);
    }
}

TEST(UiRectTransform, OffsetsMoveTheCornersAgainstTheAnchors) {
    test::Harness h;
    RectTransform* rt = ChildOf(Parent());
    // Fully stretched with no margins, so each offset set next is directly the distance from a
    // parent edge.
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    // Offsets at the upper-right are negative when they point into the parent. Setting this one
    // must leave the lower-left corner alone, which the OffsetMin check confirms.
    rt->SetOffsetMax({-30, -40});
    // 400 - 10 - 30 = 360 across and 200 - 20 - 40 = 140 upwards.
    EXPECT_EQ(rt->Size(), glm::vec2(360, 140));
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-30, -40));
    glm::vec3 corner = rt->WorldCorners()[0];
    EXPECT_FLOAT_EQ(corner.x, -190.0f);
    EXPECT_FLOAT_EQ(corner.y, -80.0f);

    // The inset is measured inwards from the parent's top at y = 100, so the upper edge lands on
    // 85 whatever the earlier stretch was.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15.0f, 50.0f);
    EXPECT_FLOAT_EQ(rt->WorldCorners()[1].y, 100.0f - 15.0f);
    EXPECT_FLOAT_EQ(rt->Size().y, 50.0f);
}

TEST(UiRectTransform, SizeChangeIsNotifiedOnlyOnRealChanges) {
    test::Harness h;
    RectTransform* parent = Parent();
    RectTransform* child = ChildOf(parent);
    child->Stretch();
    // Added after Stretch, so that the resize caused by stretching is not in the count.
    auto* probe = child->GetGameObject()->AddComponent<SizeProbe>();

    // The child is resized only through its anchors, which shows that a parent's change reaches it
    // and is reported once.
    parent->SetSizeDelta({500.0f, 200.0f});
    EXPECT_EQ(probe->changes, 1);
    EXPECT_EQ(child->Size(), glm::vec2(500, 200));
    parent->SetSizeDelta({500.0f, 200.0f});
    child->SetAnchoredPosition({30.0f, 0.0f}); // a move is not a resize
    // A full layout pass must not report the unchanged size again either.
    UiSystem::UpdateLayout();
    EXPECT_EQ(probe->changes, 1);
}

TEST(UiRectTransform, OutsideMovesAndReparentingAreTakenOver) {
    test::Harness h;
    RectTransform* parent = Parent();
    RectTransform* child = ChildOf(parent);
    // Anchored to the parent's lower-left corner, so the position is the distance from that
    // corner: first 10, then 10 + 30 = 40 after the move.
    child->Set({0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});

    // A tween moving the Transform shifts the anchored position with it.
    Transform* t = child->GetTransform();
    t->SetLocalPosition(t->LocalPosition() + glm::vec3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(child->AnchoredPosition(), glm::vec2(40, 10));
    // The left edge moves from -200 to -300, and the child keeps its 40 from it, ending at -260.
    // Had the outside move not been taken into the anchored position, this would give -290.
    parent->SetSizeDelta({600.0f, 200.0f}); // the anchor moves; the offset stays
    EXPECT_FLOAT_EQ(child->WorldCorners()[0].x, -300.0f + 40.0f);

    // Moved keeping local values: laid out again in the new parent.
    RectTransform* other = Parent();
    other->SetSizeDelta({100.0f, 100.0f});
    other->GetTransform()->SetPosition({1000.0f, 0.0f, 0.0f});
    RectTransform* stretched = ChildOf(parent, "stretched");
    stretched->Stretch();
    stretched->GetGameObject()->SetParent(other->GetGameObject(), false);
    // No layout pass runs in this test, so Refresh is called to work the rectangle out against the
    // new parent before it is read.
    stretched->Refresh();
    EXPECT_EQ(stretched->Size(), glm::vec2(100, 100));
    // The new parent is 100 wide around x = 1000, so its left edge is at 950.
    EXPECT_FLOAT_EQ(stretched->WorldCorners()[0].x, 950.0f);

    // Moved keeping its world place: it stays where it was on screen.
    glm::vec3 before = child->WorldCorners()[0];
    child->GetGameObject()->SetParent(other->GetGameObject(), true);
    child->Refresh();
    EXPECT_FLOAT_EQ(child->WorldCorners()[0].x, before.x);
    EXPECT_FLOAT_EQ(child->WorldCorners()[0].y, before.y);
}

// A match of 0 follows the width ratio alone and 1 the height ratio alone; values between blend
// the two.
TEST(UiCanvasScaler, MatchesTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // The blend is by powers, not a plain average: for 2688 x 1248 at 0.69 the ratios are 2.1538
    // and 0.4643, and 2.1538^0.31 * 0.4643^0.69 is about 0.747, where a linear mix would give
    // about 0.988.
    const Case cases[] = {
        {{1248, 2688}, 0.0f, 1.0f},    {{624, 1344}, 0.0f, 0.5f},  {{2688, 1248}, 0.69f, 0.7470f},
        {{2688, 1248}, 0.0f, 2.1538f}, {{1248, 5376}, 1.0f, 2.0f}, {{1080, 1920}, 0.0f, 0.8654f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::MatchScale(c.screen, {1248, 2688}, c.match), c.scale, 1e-3f)
            << c.screen.x << " x " << c.screen.y << " match " << c.match;
}

TEST_F(UiLayout, CanvasCoversTheScreenAtItsScale) {
    Screen::SetSize(624, 1344);
    auto* panel = UiFactory::CreatePanel(root, "Panel", Color::White);
    // The canvas takes up the new screen size in this step, so scale and corners are read after
    // it.
    h.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // The canvas size is in its own units, 624 / 0.5 by 1344 / 0.5, while the panel's world
    // corners below are in screen pixels.
    EXPECT_EQ(canvas->GetRectTransform()->Size(), glm::vec2(1248, 2688));
    auto corners = panel->GetRectTransform()->WorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 624.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 1344.0f);
}

namespace {

// One grid setting with the placement it must give. Rows count downwards from the top and columns
// from the left, whichever corner the filling starts from.
struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Corner corner;
    TextAnchor alignment;
    // Cell column and row of each of the five children, and the first column's x.
    std::vector<glm::ivec2> cells;
    float startX;
};

} // namespace

// Five children are few enough to leave the last row or column partly filled, which is where the
// constraint, start axis and start corner give different results.
TEST_F(UiLayout, GridPlacesCellsByItsConstraint) {
    using G = GridLayoutGroup;
    // In "from the lower right" five children in two columns need three rows, so the first child
    // takes column 1, row 2. In "centred" the two columns are 210 wide within 390 of free width,
    // which leaves 90 on each side plus the padding of 5.
    const GridCase cases[] = {
        {"two fixed columns",
         G::Constraint::FixedColumnCount,
         2,
         G::Axis::Horizontal,
         G::Corner::UpperLeft,
         TextAnchor::UpperLeft,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}},
         5.0f},
        {"two fixed rows",
         G::Constraint::FixedRowCount,
         2,
         G::Axis::Horizontal,
         G::Corner::UpperLeft,
         TextAnchor::UpperLeft,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}},
         5.0f},
        {"flexible fits three across",
         G::Constraint::Flexible,
         1,
         G::Axis::Horizontal,
         G::Corner::UpperLeft,
         TextAnchor::UpperLeft,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}},
         5.0f},
        {"columns filled first",
         G::Constraint::FixedColumnCount,
         2,
         G::Axis::Vertical,
         G::Corner::UpperLeft,
         TextAnchor::UpperLeft,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}},
         5.0f},
        {"from the lower right",
         G::Constraint::FixedColumnCount,
         2,
         G::Axis::Horizontal,
         G::Corner::LowerRight,
         TextAnchor::UpperLeft,
         {{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}},
         5.0f},
        {"centred",
         G::Constraint::FixedColumnCount,
         2,
         G::Axis::Horizontal,
         G::Corner::UpperLeft,
         TextAnchor::UpperCenter,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}},
         95.0f},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiImage* frame = Box(root, "grid", {100, 100, 400, 400});
        GameObject* o = frame->GetGameObject();
        auto* grid = o->AddComponent<GridLayoutGroup>();
        // The flexible case follows from these numbers: inside the padding 390 is left, three
        // cells with two gaps take 320, and a fourth would need 430.
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 20});
        grid->SetPadding({5, 5, 7, 7});
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.count);
        grid->SetStartAxis(c.axis);
        grid->SetStartCorner(c.corner);
        grid->SetChildAlignment(c.alignment);
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 5; ++i)
            kids.push_back(RectTransform::Of(GameObject::Create("cell", o)));
        GameObject::Create("inactive", o)->SetActive(false);
        UiSystem::UpdateLayout();
        // Positions are measured from the frame's upper-left corner, so its own place on the
        // canvas does not enter the expected values.
        glm::vec3 topLeft = frame->GetRectTransform()->WorldCorners()[1];
        for (int i = 0; i < 5; ++i) {
            glm::vec3 cell = kids[i]->WorldCorners()[1];
            EXPECT_EQ(kids[i]->Size(), glm::vec2(100, 50));
            // A column step is the cell width plus spacing, 100 + 10. World distances are compared
            // with canvas units here, which holds only while the canvas scale is 1.
            EXPECT_FLOAT_EQ(cell.x - topLeft.x, c.startX + 110.0f * c.cells[i].x) << "child " << i;
            // The row step is 50 + 20 = 70 below a top padding of 7; the subtraction is turned
            // round because y grows upwards.
            EXPECT_FLOAT_EQ(topLeft.y - cell.y, 7.0f + 70.0f * c.cells[i].y) << "child " << i;
        }
        // Removes the grid with its children before the next case builds another under the same
        // root.
        Object::DestroyImmediate(o);
    }
}

// The group works out the height its rows want, and the fitter on the same object then replaces
// the frame's initial 1000 with it.
TEST_F(UiLayout, VerticalGroupStacksChildrenAndFitterTakesItsHeight) {
    UiImage* frame = Box(root, "list", {100, 100, 400, 1000});
    GameObject* o = frame->GetGameObject();
    auto* column = o->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({10, 10, 10, 10});
    column->SetSpacing(10);
    column->SetChildForceExpandHeight(false);
    o->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> rows;
    for (float height : {50.0f, 100.0f, 150.0f}) {
        GameObject* row = GameObject::Create("row", o);
        // Only the height is asked for; the width comes from the column.
        row->AddComponent<LayoutElement>()->SetPreferredSize(-1.0f, height);
        rows.push_back(RectTransform::Of(row));
    }
    UiSystem::UpdateLayout();
    // Padding, rows and gaps add up: 10 + 50 + 10 + 100 + 10 + 150 + 10 = 340.
    EXPECT_FLOAT_EQ(frame->GetRectTransform()->Size().y, 340.0f);
    glm::vec3 top = frame->GetRectTransform()->WorldCorners()[1];
    // Each offset is the one before plus that row's height and the spacing: 10, then 10 + 50 + 10
    // = 70, then 70 + 100 + 10 = 180.
    const float offsets[] = {10.0f, 70.0f, 180.0f};
    for (int i = 0; i < 3; ++i) {
        // The frame's 400 less the padding of 10 on either side.
        EXPECT_FLOAT_EQ(rows[i]->Size().x, 380.0f);
        EXPECT_FLOAT_EQ(top.y - rows[i]->WorldCorners()[1].y, offsets[i]);
    }
}

namespace {

// Counts the layout passes that walk its object.
class WalkProbe : public Behaviour, public ILayoutElement {
public:
    int walks = 0;
    // Being an ILayoutElement beside the group, it is asked for its input whenever a pass goes
    // through that object, so an unchanged count means the pass left the tree out.
    void CalculateLayoutInputHorizontal() override { ++walks; }
};
const auto regWalk = Reflect<WalkProbe>("UiLayoutTest.WalkProbe").Base<Behaviour>();

// A column that takes its height from its rows: 50 and 100 high, then a line of text.
struct Column {
    // The pointers do not own their objects and must not be used once the frame's object is
    // destroyed.
    UiImage* frame;
    VerticalLayoutGroup* group;
    LayoutElement* first;
    LayoutElement* second;
    Text* text;
    WalkProbe* probe;

    float Height() const { return frame->GetRectTransform()->Size().y; }
    // The second row's top below the column's top.
    float SecondRowDrop() const {
        return frame->GetRectTransform()->WorldCorners()[1].y -
               RectTransform::Find(second->GetGameObject())->WorldCorners()[1].y;
    }
};

LayoutElement* Row(GameObject* column, const std::string& name) {
    return RectTransform::Of(GameObject::Create(name, column))
        ->GetGameObject()
        ->AddComponent<LayoutElement>();
}

} // namespace

// Two columns stand under separate canvases and only one is changed. The changed one must show its
// new layout after a single step, and the other must keep its numbers and, where the change is
// local, not even be walked.
TEST_F(UiLayout, AChangedTreeIsLaidOutAgainAndAnUnchangedOneKeepsItsLayout) {
    auto build = [&](GameObject* under, float x) {
        Column c;
        c.frame = Box(under, "column", {x, 100, 400, 1000});
        GameObject* o = c.frame->GetGameObject();
        c.group = o->AddComponent<VerticalLayoutGroup>();
        c.group->SetChildForceExpandHeight(false);
        o->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        c.probe = o->AddComponent<WalkProbe>();
        c.first = Row(o, "first");
        c.first->SetPreferredSize(-1.0f, 50.0f);
        c.second = Row(o, "second");
        c.second->SetPreferredSize(-1.0f, 100.0f);
        c.text = UiFactory::CreateText(o, "text", "one line");
        return c;
    };
    struct Case {
        const char* change;
        bool onlyThisTree; // an object or component change relayouts every tree
        // Works on the live column, while expect gets the height and second-row drop measured just
        // before the change.
        std::function<void(Column&)> apply;
        // What the frame after the change shows, against the column before it.
        std::function<void(const Column&, float height, float drop)> expect;
    };
    // The group has no padding or spacing at first, so the second row starts 50 below the top. A
    // new spacing of 10 then adds 20 to the height for the two gaps between three rows, but only
    // 10 to the second row's drop.
    const Case cases[] = {
        {"a row's preferred size", true, [](Column& c) { c.first->SetPreferredSize(-1.0f, 80.0f); },
         [](const Column& c, float height, float drop) {
             EXPECT_FLOAT_EQ(c.Height(), height + 30.0f);
             EXPECT_FLOAT_EQ(c.SecondRowDrop(), drop + 30.0f);
         }},
        {"a row hidden", false, [](Column& c) { c.first->GetGameObject()->SetActive(false); },
         [](const Column& c, float height, float) {
             EXPECT_FLOAT_EQ(c.Height(), height - 50.0f);
             // With the first row out of the layout, the second moves up to the column's top.
             EXPECT_FLOAT_EQ(c.SecondRowDrop(), 0.0f);
         }},
        {"a row's element switched off", false, [](Column& c) { c.first->SetEnabled(false); },
         [](const Column& c, float height, float) { EXPECT_FLOAT_EQ(c.Height(), height - 50.0f); }},
        {"the group's spacing", true, [](Column& c) { c.group->SetSpacing(10.0f); },
         [](const Column& c, float height, float drop) {
             EXPECT_FLOAT_EQ(c.Height(), height + 20.0f);
             EXPECT_FLOAT_EQ(c.SecondRowDrop(), drop + 10.0f);
         }},
        {"the text", true, [](Column& c) { c.text->SetText("one line\nand another"); },
         [](const Column& c, float height, float) { EXPECT_GT(c.Height(), height + 20.0f); }},
        {"a row added", false,
         [](Column& c) { Row(c.frame->GetGameObject(), "third")->SetPreferredSize(-1.0f, 25.0f); },
         [](const Column& c, float height, float) { EXPECT_FLOAT_EQ(c.Height(), height + 25.0f); }},
        {"a row moved by hand", true,
         [](Column& c) {
             Transform* t = c.second->GetTransform();
             // A row's place belongs to the group, so the next step must put it back; the checks
             // expect the old numbers.
             t->SetLocalPosition(t->LocalPosition() + glm::vec3(0.0f, 300.0f, 0.0f));
         },
         [](const Column& c, float height, float drop) {
             EXPECT_FLOAT_EQ(c.Height(), height);
             EXPECT_FLOAT_EQ(c.SecondRowDrop(), drop);
         }},
        {"the screen", false, [](Column&) { Screen::SetSize(1248, 2000); },
         [](const Column& c, float height, float) {
             // Only the screen's height changes and the scale stays 1, so the parent becomes 2000
             // high while the column keeps the height of its rows.
             EXPECT_FLOAT_EQ(RectTransform::Find(c.frame->GetGameObject()->Parent())->Size().y, 2000.0f);
             EXPECT_FLOAT_EQ(c.Height(), height);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        // Sets the size again for each case, because the screen case leaves another one behind.
        Screen::SetSize(1248, 2688);
        Canvas* other = UiFactory::CreateCanvas("other");
        Column changed = build(root, 100.0f);
        Column still = build(other->GetGameObject(), 600.0f);
        // Lets both new trees settle, so that building them is not counted as walks later.
        h.Step(2);
        const float height = changed.Height(), drop = changed.SecondRowDrop();
        const float stillHeight = still.Height(), stillDrop = still.SecondRowDrop();
        const int stillWalks = still.probe->walks;
        // Idle frames: a tree that marked itself changed during its own layout would raise the
        // count here.
        h.Step(3);
        EXPECT_EQ(still.probe->walks, stillWalks) << "nothing changed, yet the tree was walked";

        k.apply(changed);
        h.Step();
        k.expect(changed, height, drop);
        // Adding, hiding or switching off something may walk both trees, so for those cases only
        // the still column's results are checked.
        if (k.onlyThisTree) {
            EXPECT_EQ(still.probe->walks, stillWalks) << "the unchanged tree was walked";
        }
        EXPECT_FLOAT_EQ(still.Height(), stillHeight);
        EXPECT_FLOAT_EQ(still.SecondRowDrop(), stillDrop);

        // Both trees go, the second canvas included, and the step that follows lets their removal
        // take effect before the next case builds.
        Object::DestroyImmediate(changed.frame->GetGameObject());
        Object::DestroyImmediate(other->GetGameObject());
        h.Step();
    }
}

/*
 * Checks the helpers that search, extend, empty and measure object trees, along with the scroll
 * and screen position helpers. The fixture loads an empty scene into a real engine, and each of
 * its tests builds a small tree there and compares what the helpers return with objects it knows.
 * Tagged marks components with a text so that a failed search shows which object was found
 * instead. Frames are stepped by hand, which matters where destruction is put off to the end of a
 * frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/Utilities.h"
#include "frame/utilities/VectorUtil.h"

using eng::GameObject;

namespace {

// Carries a text that tells one instance from another, so a search can be checked by what it found
// and not just that it found something.
struct Tagged : eng::Component {
    explicit Tagged(std::string t = {}) : tag(std::move(t)) {}
    bool WantsUpdate() const override { return false; }
    std::string tag;
};

// A second component type, for objects that match by name but lack the component asked for.
struct Other : eng::Component {
    bool WantsUpdate() const override { return false; }
};

// The engine member is built before SetUp runs and lives as long as the test, so the objects
// created in the tests have a loaded scene to belong to.
class ChildLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SceneManager::Register("Lookup", [](eng::Scene&) {});
        auto op = eng::SceneManager::LoadSceneAsync("Lookup");
        // The load finishes over frames, so the engine is stepped until it is done; a test body
        // that started earlier would have no scene ready.
        while (!op->IsDone())
            engine.Step(1.0 / 60);
    }
    eng::Engine engine;
};

// Turns a missing component into "none", so a failed lookup shows up as a text mismatch and not as
// a null dereference.
std::string TagOf(const Tagged* t) {
    return t ? t->tag : "none";
}

TEST_F(ChildLookupTest, FindChildSearchesDepthFirstIncludingInactiveObjects) {
    // root
    //   panel (inactive)
    //     label          Tagged "deep"
    //   label            Tagged "shallow"
    //   plain            Other
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Tagged>("root");
    GameObject* panel = GameObject::Create("panel", root);
    panel->SetActive(false);
    // Comes before the shallow label in depth-first order although it lies a level deeper and
    // under an inactive panel, so "deep" proves both the order and that inactive objects are
    // searched.
    GameObject::Create("label", panel)->AddComponent<Tagged>("deep");
    GameObject::Create("label", root)->AddComponent<Tagged>("shallow");
    GameObject::Create("plain", root)->AddComponent<Other>();

    EXPECT_EQ(TagOf(Extensions::FindChild<Tagged>(root, "label")), "deep");
    EXPECT_EQ(TagOf(Utilities::FindChild<Tagged>(root, "label")), "deep");
    // An empty name takes the object's own component before any child's.
    EXPECT_EQ(TagOf(Extensions::FindChild<Tagged>(root, "")), "root");
    EXPECT_EQ(TagOf(Extensions::FindChild<Tagged>(root, "root")), "root");
    // Names compare exactly; a named object without the component gives none.
    EXPECT_EQ(Extensions::FindChild<Tagged>(root, "Label"), nullptr);
    EXPECT_EQ(Extensions::FindChild<Tagged>(root, "plain"), nullptr);
    // The cast picks the object form of the search; a bare nullptr has no type to choose between
    // searching from an object and from a component.
    EXPECT_EQ(Extensions::FindChild<Tagged>(static_cast<GameObject*>(nullptr), "label"), nullptr);
    // Searching from a component searches from its object.
    Tagged* own = root->GetComponent<Tagged>();
    EXPECT_EQ(TagOf(Extensions::FindChild<Tagged>(own, "label")), "deep");

    // The object form: the first object of that name, the object itself included.
    EXPECT_EQ(Extensions::FindChild(root, "label"), panel->Children()[0].get());
    EXPECT_EQ(Extensions::FindChild(root, "root"), root);
    // An empty name matches the first object visited, which is the root itself.
    EXPECT_EQ(Extensions::FindChild(root, ""), root);
    EXPECT_EQ(Extensions::FindChild(root, "missing"), nullptr);
}

TEST_F(ChildLookupTest, FindChildDirectLooksOnlyAtDirectChildrenAndSkipsThoseWithoutTheComponent) {
    // root
    //   button   Other
    //   button   Tagged "second"
    //   box
    //     icon   Tagged "nested"
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Tagged>("root");
    GameObject* first = GameObject::Create("button", root);
    first->AddComponent<Other>();
    GameObject::Create("button", root)->AddComponent<Tagged>("second");
    GameObject* box = GameObject::Create("box", root);
    GameObject::Create("icon", box)->AddComponent<Tagged>("nested");

    // The first "button" has the name but not the component; the search passes over it and goes on
    // to the second.
    EXPECT_EQ(TagOf(Extensions::FindChildDirect<Tagged>(root, "button")), "second");
    EXPECT_EQ(Extensions::FindChildDirect<Tagged>(root, "icon"), nullptr);
    // Unlike FindChild, the direct form leaves out the object it starts from.
    EXPECT_EQ(Extensions::FindChildDirect<Tagged>(root, "root"), nullptr);
    // An empty name takes any child that carries the component.
    EXPECT_EQ(TagOf(Extensions::FindChildDirect<Tagged>(root, "")), "second");
    EXPECT_EQ(Extensions::FindChildDirect<Tagged>(static_cast<GameObject*>(nullptr), ""), nullptr);

    // Without a component type the name alone decides, so the first button is found here though
    // the typed form skipped it.
    EXPECT_EQ(Extensions::FindChildDirect(root, "button"), first);
    EXPECT_EQ(Extensions::FindChildDirect(root, ""), first);
    EXPECT_EQ(Extensions::FindChildDirect(root, "icon"), nullptr);
}

TEST_F(ChildLookupTest, GetOrAddComponent) {
    GameObject* go = GameObject::Create("go");
    Tagged* added = Extensions::GetOrAddComponent<Tagged>(go);
    ASSERT_NE(added, nullptr);
    // Asking again must hand back the same instance; the count of 1 below shows that no duplicate
    // was added on the way.
    EXPECT_EQ(Extensions::GetOrAddComponent<Tagged>(go), added);
    EXPECT_EQ(Extensions::GetOrSetComponent<Tagged>(go), added);
    EXPECT_EQ(go->GetComponents<Tagged>().size(), 1u);
    EXPECT_EQ(Utilities::GetOrAddComponent<Tagged>(nullptr), nullptr);
}

TEST_F(ChildLookupTest, DestroyAllChildrenKeepsTheChildrenBelowTheIndexAndLandsAtTheEndOfTheFrame) {
    struct Case {
        int children;
        // Children at positions below this index stay and the rest go: with 5 children and index
        // 1, c0 is left. An index equal to the child count, as in 3 and 3, removes nothing.
        int exceptIdx;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {5, 1, {"c0"}},
        {5, 0, {}},
        {3, 3, {"c0", "c1", "c2"}},
        {0, 0, {}},
        // A negative index removes all, like 0.
        {2, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.children << " children, except " << c.exceptIdx);
        GameObject* parent = GameObject::Create("parent");
        for (int i = 0; i < c.children; ++i)
            GameObject::Create("c" + std::to_string(i), parent);
        Utilities::DestroyAllChildren(&parent->GetTransform(), c.exceptIdx);
        // The children are just marked at this point, so the count is unchanged until the step
        // below ends the frame. Code that counts children right after the call still sees the old
        // ones.
        EXPECT_EQ(parent->GetTransform().ChildCount(), c.children);
        engine.Step(1.0 / 60);
        std::vector<std::string> left;
        for (const auto& child : parent->Children())
            left.push_back(child->GetName());
        EXPECT_EQ(left, c.left);
        // Removed at once, so the next case does not start with this parent still in the scene.
        GameObject::DestroyImmediate(parent);
    }
    // A null parent is accepted and does nothing.
    Utilities::DestroyAllChildren(nullptr, 0);
}

TEST(ExtensionsIndexOf, FindsTheFirstEqualElement) {
    const std::vector<std::string> codes = {"ko", "en", "ja", "en"};
    // "en" stands at positions 1 and 3, and the lower one is returned; a value that is absent
    // gives -1, as does an empty list.
    EXPECT_EQ(Extensions::IndexOf(codes, "en"), 1);
    EXPECT_EQ(Extensions::IndexOf(codes, "ko"), 0);
    EXPECT_EQ(Extensions::IndexOf(codes, "zh-CN"), -1);
    EXPECT_EQ(Extensions::IndexOf(std::vector<int>{}, 3), -1);
}

TEST_F(ChildLookupTest, WorldPositionsOfScreenElementsGoThroughTheCameraOnlyUnderAnOverlayCanvas) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    GameObject* element = GameObject::Create("Element", canvasObject);
    auto* rect = element->AddComponent<eng::RectTransform>();
    element->GetTransform().SetPosition({200, 300, 0});
    GameObject* plain = GameObject::Create("Plain");
    plain->GetTransform().SetPosition({1, 2, 3});

    {
        // The capture lives in its own block, so it covers just the call made while no main camera
        // exists. That call gives the zero vector and logs the error once.
        eng::LogCapture capture;
        EXPECT_EQ(Extensions::GetWorldPosition(rect, 0), eng::Vec3(0, 0, 0));
        const auto errors = capture.Errors();
        EXPECT_EQ(std::count_if(
                      errors.begin(), errors.end(),
                      [](const eng::LogLine& l) { return l.text == "[Extensions] Main camera not found!"; }),
                  1);
    }

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag(eng::Camera::MAIN_TAG);
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    // The camera stands at z -10, so a depth of 10 reaches the plane z 0, the value passed to
    // GetWorldPosition below.
    const eng::Vec3 expected = camera->ScreenToWorldPoint({200, 300, 10});
    EXPECT_EQ(Extensions::GetWorldPosition(&element->GetTransform(), 0), expected);
    // Makes sure the conversion changes the point; otherwise the comparison above would also hold
    // for a helper that returned the position untouched.
    EXPECT_NE(expected, eng::Vec3(200, 300, 0));
    // In world space the element's position already is a world position, so it comes back
    // unconverted, as it does for an object with no canvas above it.
    canvas->SetRenderMode(eng::RenderMode::WorldSpace);
    EXPECT_EQ(Extensions::GetWorldPosition(rect, 0), eng::Vec3(200, 300, 0));
    EXPECT_EQ(Extensions::GetWorldPosition(&plain->GetTransform(), 0), eng::Vec3(1, 2, 3));
    // Asking for the screen manager made Main.
    Main::ResetForTests();
}

// A 100x200 viewport centred at the origin, its content at (10, 20), a 50-high target.
TEST_F(ChildLookupTest, ScrollOperationsMeasureAndSnapInTheViewportsSpace) {
    GameObject* viewObject = GameObject::Create("Scroll");
    auto* viewport = viewObject->AddComponent<eng::RectTransform>();
    viewport->SetSizeDelta({100, 200});
    auto* scroll = viewObject->AddComponent<eng::ScrollRect>();
    GameObject* contentObject = GameObject::Create("Content", viewObject);
    auto* content = contentObject->AddComponent<eng::RectTransform>();
    scroll->SetContent(content);
    GameObject* targetObject = GameObject::Create("Target", contentObject);
    auto* target = targetObject->AddComponent<eng::RectTransform>();
    // With the 100x200 viewport centred at the origin, the visible range in y is -100 to 100, and
    // the target reaches 25 above and below its centre.
    target->SetSizeDelta({40, 50});

    struct HeightCase {
        float localY;
        bool higher, lower;
    };
    // At 150 the target spans 125 to 175, wholly above the edge at 100. At 80 it spans 55 to 105
    // and still overlaps, so it is neither. On the lower side -150 does not count as lower and
    // -160 does.
    for (const HeightCase& c : {HeightCase{150, true, false}, HeightCase{80, false, false},
                                HeightCase{-150, false, false}, HeightCase{-160, false, true}}) {
        // Puts the content back at the origin, so that localY is also the target's height in the
        // viewport's space.
        content->GetTransform().SetPosition({0, 0, 0});
        target->GetTransform().SetLocalPosition({0, c.localY, 0});
        EXPECT_EQ(Extensions::IsTargetHigherThanViewport(scroll, target), c.higher) << c.localY;
        EXPECT_EQ(Extensions::IsTargetLowerThanViewport(scroll, target), c.lower) << c.localY;
    }

    enum class Snap { Point, Top, Bottom };
    struct SnapCase {
        Snap snap;
        bool horizontal, vertical;
        // Content minus target minus offset on each enabled axis: x is 10 - 30 - 5 = -25 and y is
        // 20 - 70 + 5 = -45. A disabled axis ends at 0, not at its earlier value. Snapping to the
        // bottom goes a further 150 down, the viewport's 200 less the target's 50, which gives
        // -195.
        eng::Vec2 anchored;
    };
    // Target at world (30, 70), offsets (5, -5).
    for (const SnapCase& c :
         {SnapCase{Snap::Point, true, true, {-25, -45}}, SnapCase{Snap::Point, false, true, {0, -45}},
          SnapCase{Snap::Point, true, false, {-25, 0}}, SnapCase{Snap::Top, true, true, {-25, -45}},
          SnapCase{Snap::Bottom, false, true, {0, -195}}}) {
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        // Each snap moves the content, so both positions are set anew. The content goes first
        // because the target is its child and would be carried along by a later move.
        content->GetTransform().SetPosition({10, 20, 0});
        target->GetTransform().SetPosition({30, 70, 0});
        if (c.snap == Snap::Point) Extensions::SnapToTarget(scroll, {30, 70, 0}, 5, -5);
        if (c.snap == Snap::Top) Extensions::SnapTargetTop(scroll, target, 5, -5);
        if (c.snap == Snap::Bottom) Extensions::SnapTargetBottom(scroll, target, 5, -5);
        EXPECT_EQ(content->AnchoredPosition(), c.anchored) << int(c.snap) << c.horizontal << c.vertical;
    }
}

TEST_F(ChildLookupTest, ObjectSizeSpansTheActiveRenderersOrIsMinusInfinity) {
    GameObject* root = GameObject::Create("Root");
    const float inf = std::numeric_limits<float>::infinity();
    // With no renderer there is nothing to span, and the result is minus infinity on each axis
    // instead of zero; a caller has to allow for that before using it as a size.
    EXPECT_EQ(VectorUtil::GetObjectSize(root), eng::Vec3(-inf, -inf, -inf));

    root->AddComponent<eng::SpriteRenderer>();
    root->GetTransform().SetPosition({1, 2, 0});
    GameObject* child = GameObject::Create("Child", root);
    child->AddComponent<eng::SpriteRenderer>();
    child->GetTransform().SetPosition({4, 7, 3});
    GameObject* hidden = GameObject::Create("Hidden", root);
    hidden->AddComponent<eng::SpriteRenderer>();
    hidden->GetTransform().SetPosition({100, 100, 0});
    hidden->SetActive(false);
    // The renderers have no sprite set, so the size is the distance between the two active
    // positions: 4 - 1, 7 - 2 and 3 - 0. The inactive object at (100, 100) would have stretched it
    // far beyond that.
    EXPECT_EQ(VectorUtil::GetObjectSize(root), eng::Vec3(3, 5, 3));
}

} // namespace

/*
 * Checks which object gets a press, a release and a click. Injected input is handled in the next
 * step, while raycasts answer at once from the current scene. Tests vary one condition at a time,
 * such as canvas order, groups, masks or handlers, and compare the recorded clicks with the object
 * hit. A click needs its handler to be the object that also took the press, and several tests turn
 * on that rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

/// Records the pointer events its object receives.
struct Probe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // Borrowed from the fixture; while it is null, events are taken but not recorded.
    std::vector<std::string>* log = nullptr;
    // Entries read like A.down, so one log can hold the events of several objects in order.
    void Add(const char* what) {
        if (log) log->push_back(GetName() + "." + what);
    }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
};

class PointerDispatchTest : public UiFixture {
protected:
    Button* MakeButton(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = MakeImage(name, parent, r);
        auto* b = go->AddComponent<Button>();
        // The name is captured by value, because the listener lives longer than this call.
        b->OnClick().Add(this, [this, name] { clicks.push_back(name); });
        return b;
    }
    // Probes share the fixture's one log, which keeps the order of events across objects.
    Probe* AddProbe(GameObject* go) {
        auto* p = go->AddComponent<Probe>();
        p->log = &log;
        return p;
    }
    std::vector<std::string> clicks;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PointerDispatchTest, PopupCanvasAtOrder110BlocksTheButtonBelow) {
    // The popup is earlier in the hierarchy: its sort order still puts it on top.
    GameObject* popup = MakeCanvas("Popup", 110);
    // A plain image with no click handler is enough to stop the tap: what counts is being the top
    // hit.
    GameObject* dim = MakeImage("Dim", popup, {0, 0, 1080, 1920});
    GameObject* main = MakeCanvas("Main", 0);
    MakeButton("Play", main, {100, 100, 200, 100});

    Tap({200, 150});
    Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventSystem::RaycastTop({200, 150}), dim);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Vec2{200, 150}));
    // The full list still holds both the dim and the button; only the top one decides who gets the
    // tap.
    ASSERT_EQ(EventSystem::RaycastAll({200, 150}).size(), 2u);

    // A disabled canvas takes no hits while its objects stay active.
    popup->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(dim->ActiveInHierarchy());
    Tap({200, 150});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

    // Without a raycaster it takes none either.
    popup->GetComponent<Canvas>()->SetEnabled(true);
    popup->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({200, 150});
    Step();
    // This tap also reached Play, which makes the second click.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerDispatchTest, EqualOrdersLetTheLaterCanvasWinAndLaterSiblingsDrawOnTop) {
    GameObject* a = MakeCanvas("A", 3);
    MakeButton("Under", a, {0, 0, 500, 500});
    MakeButton("Over", a, {0, 0, 500, 500});
    Tap({100, 100});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
    // The same order as A, so only the later creation can decide between them.
    GameObject* b = MakeCanvas("B", 3);
    MakeButton("Later", b, {0, 0, 500, 500});
    Tap({100, 100});
    Step();
    EXPECT_EQ(clicks.back(), "Later");
}

TEST_F(PointerDispatchTest, CanvasGroupBlockingAndInteractivity) {
    GameObject* main = MakeCanvas("Main", 0);
    MakeButton("Play", main, {100, 100, 200, 100});
    GameObject* overlay = MakeCanvas("Overlay", 5);
    GameObject* panel = MakeImage("Panel", overlay, {0, 0, 1080, 1920});
    auto* group = panel->AddComponent<CanvasGroup>();

    // The panel still covers the whole screen, but the tap falls through to the canvas below.
    group->SetBlocksRaycasts(false);
    Tap({150, 150});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

    // A non-interactable group still blocks, and its buttons do not click.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    // A child of the panel, so the group's setting reaches it. It lies exactly over Play, which
    // would get the click if the group let hits through.
    Button* inner = MakeButton("Inner", panel, {100, 100, 200, 100});
    Tap({150, 150});
    Step();
    EXPECT_EQ(EventSystem::RaycastTop({150, 150}), inner->GetGameObject());
    // The count stays at the one click from before: neither Inner nor Play got this tap.
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(inner->IsInteractable());
    group->SetInteractable(true);
    Tap({150, 150});
    Step();
    EXPECT_EQ(clicks.back(), "Inner");
}

TEST_F(PointerDispatchTest, PointsOutsideAMaskMiss) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeRect("View", canvas, {100, 100, 200, 200});
    view->AddComponent<RectMask2D>();
    // Placed relative to the view, the button covers x 150 to 550 and y 150 to 250, while the mask
    // ends at x 300. So x 250 hits and x 400 misses.
    MakeButton("Wide", view, {50, 50, 400, 100});
    Tap({250, 175});
    Step();
    EXPECT_EQ(clicks.size(), 1u);
    // Inside the button's rectangle but outside the mask.
    EXPECT_EQ(EventSystem::RaycastTop({400, 175}), nullptr);
    Tap({400, 175});
    Step();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerDispatchTest, ClickOnlyOnReleaseOverTheButtonThatTookThePress) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton("A", canvas, {100, 100, 200, 100});
    AddProbe(a->GetGameObject());
    Button* b = MakeButton("B", canvas, {400, 100, 200, 100});
    AddProbe(b->GetGameObject());

    // The press gets a step of its own, so that the pressed state can be seen before the release.
    Input::InjectTouchDown(1, {150, 150});
    Step();
    EXPECT_TRUE(a->IsPressed());
    // Moves onto B before releasing. B must record neither an up nor a click.
    Input::InjectTouchMove(1, {450, 150});
    Input::InjectTouchUp(1, {450, 150});
    Step();
    EXPECT_TRUE(clicks.empty());
    // The up goes to the object that took the down, not to what is under the release.
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up"}));
    EXPECT_FALSE(a->IsPressed());

    // Pressed elsewhere, released over A: nothing.
    Input::InjectTouchDown(1, {800, 800});
    Input::InjectTouchUp(1, {150, 150});
    Step();
    EXPECT_TRUE(clicks.empty());

    // Leaving and coming back before the release still clicks (nothing took a drag).
    Input::InjectTouchDown(1, {150, 150});
    Input::InjectTouchMove(1, {900, 900});
    Input::InjectTouchMove(1, {160, 150});
    Input::InjectTouchUp(1, {160, 150});
    // All four touch events are handled in order within this one step.
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(PointerDispatchTest, NonInteractableAndRightButtonDoNotClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton("A", canvas, {100, 100, 200, 100});
    a->SetInteractable(false);
    Tap({150, 150});
    Step();
    EXPECT_TRUE(clicks.empty());
    a->SetInteractable(true);
    // Button 1 is the right one and button 0 the left; only the left one clicks.
    Input::InjectMouseButton(1, true, {150, 150});
    Input::InjectMouseButton(1, false, {150, 150});
    Step();
    EXPECT_TRUE(clicks.empty());
    Input::InjectMouseButton(0, true, {150, 150});
    Input::InjectMouseButton(0, false, {150, 150});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(PointerDispatchTest, EventsBubbleToTheNearestHandlingAncestor) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton("A", canvas, {100, 100, 200, 100});
    GameObject* label = MakeImage("Label", a->GetGameObject(), {10, 10, 50, 50});
    // The label is the top hit, but it has no handler, so the tap goes up to the button that is
    // its parent.
    EXPECT_EQ(EventSystem::RaycastTop({120, 120}), label);
    Tap({120, 120});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(PointerDispatchTest, OnlyActiveEnabledRaycastTargetsAreHit) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Back", canvas, {0, 0, 500, 500});
    GameObject* front = MakeImage("Front", canvas, {0, 0, 500, 500});
    auto* image = front->GetComponent<Image>();
    struct Case {
        const char* name;
        // Each case undoes its own change, so the next one starts from an image that is fully
        // hittable.
        std::function<void()> set, reset;
    };
    const Case cases[] = {
        {"not a raycast target", [&] { image->SetRaycastTarget(false); },
         [&] { image->SetRaycastTarget(true); }},
        {"disabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
        {"inactive", [&] { front->SetActive(false); }, [&] { front->SetActive(true); }},
        // Alpha does not matter for hits.
        {"transparent (still hit)", [&] { image->SetAlpha(0); }, [&] { image->SetAlpha(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        GameObject* top = EventSystem::RaycastTop({100, 100});
        // The expected result hangs on the case's name: renaming the transparent case in the table
        // alone would turn its expectation round.
        EXPECT_EQ(top == front, std::string(c.name) == "transparent (still hit)");
        c.reset();
    }
}

TEST_F(PointerDispatchTest, IsPointerOverUIForAFinger) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Panel", canvas, {0, 0, 100, 100});
    Input::InjectTouchDown(1, {50, 50});
    Input::InjectTouchDown(2, {500, 500});
    Step();
    // The argument is the touch's index and not its id. Index 0 is the finger with id 1, over the
    // panel; index 1 is the finger with id 2, outside it. An index with no touch gives false.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(7));
}

TEST_F(PointerDispatchTest, EventTriggerClaimsOnlyItsKindsAndCanBeRefilled) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* a = MakeButton("A", canvas, {100, 100, 200, 100});
    // Covers x 100 to 200 of the button, so taps at (150, 150) hit the icon before the button.
    GameObject* icon = MakeImage("Icon", a->GetGameObject(), {0, 0, 100, 100});
    auto* trigger = icon->AddComponent<EventTrigger>();
    std::vector<std::string> fired;
    trigger->Add(PointerEventKind::Down, [&](PointerEventData& d) { fired.push_back("down"); });
    Tap({150, 150});
    Step();
    // The trigger took the down; the click only goes to a click handler that also took the press.
    EXPECT_EQ(fired, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(clicks.empty());

    trigger->Triggers().clear();
    // Now only the click would stop at the icon, while the press passes up to the button. Press
    // and click have different takers, so neither one clicks.
    trigger->Add(PointerEventKind::Click, [&](PointerEventData& d) { fired.push_back("click"); });
    Tap({150, 150});
    Step();
    // Down now reaches the button, which is not the click target under the icon.
    EXPECT_EQ(fired, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(clicks.empty());

    trigger->Triggers().clear();
    // With no entries left the trigger claims nothing, and both press and click go up to the
    // button.
    Tap({150, 150});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(PointerDispatchTest, OverlayCanvasesAreAboveCameraCanvasesWhateverTheirOrder) {
    OrthoCamera camera;
    camera.orthographicSize = 9.6f;
    camera.viewportSize = {1080, 1920};
    UiSystem::SetMainCamera([&] { return &camera; });
    GameObject* world = MakeCanvas("WorldUi", 500);
    world->GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
    MakeButton("InWorld", world, {100, 100, 200, 100});
    Tap({150, 150});
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"InWorld"}));

    // An order of -5 against 500: being an overlay counts before the sort order.
    GameObject* overlay = MakeCanvas("Overlay", -5);
    MakeButton("OnTop", overlay, {100, 100, 200, 100});
    Tap({150, 150});
    Step();
    EXPECT_EQ(clicks.back(), "OnTop");

    // Camera canvases join the camera's world pass; overlay ones do not.
    std::vector<WorldDrawItem> items;
    UiSystem::CollectWorldItems(camera, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].drawable, world->GetComponent<Canvas>());
    // The canvas's sorting order becomes the first level of the key that places it among the
    // world's drawables.
    EXPECT_EQ(items[0].key.levels[0].order, 500);
}

TEST_F(PointerDispatchTest, NestedCanvasesSortOnTheirOwnOnlyWithOverrideSorting) {
    GameObject* root = MakeCanvas("Root", 0);
    GameObject* nestedGo = MakeRect("Nested", root, {0, 0, 500, 500});
    // Without its own sorting this canvas takes its place among the root's children, below B,
    // which is added after it.
    auto* nested = nestedGo->AddComponent<Canvas>();
    nestedGo->AddComponent<GraphicRaycaster>();
    GameObject* a = MakeImage("A", nestedGo, {0, 0, 100, 100});
    GameObject* b = MakeImage("B", root, {0, 0, 100, 100});
    // Part of the root's drawing: the later sibling is on top.
    EXPECT_EQ(EventSystem::RaycastTop({50, 50}), b);
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    // Order 10 lifts the nested canvas, and A with it, over the root's 0.
    EXPECT_EQ(EventSystem::RaycastTop({50, 50}), a);
    // Without its own raycaster the nested canvas takes no hits.
    nestedGo->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // With the nested raycaster off, A is passed over although it is still drawn on top, and the
    // hit goes to B.
    EXPECT_EQ(EventSystem::RaycastTop({50, 50}), b);
    // A disabled parent canvas hides nested ones too.
    nestedGo->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    root->GetComponent<Canvas>()->SetEnabled(false);
    // The nested canvas is itself enabled and sorts on its own, yet it gets no hit under a
    // disabled parent.
    EXPECT_EQ(EventSystem::RaycastTop({50, 50}), nullptr);
}

// The UI module in a scene laid out as a scene author places it (a prefab-style tree read through the
// registered component types): a navigator with a view per transition, the dim, event buttons, the tick
// source, the loading indicator, a safe-area panel with a counter, and a high-contrast switch. Runs on the
// real frame loop and software renderer and takes screenshots, mid-transition among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Json.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "ui/UiComponentTypes.h"
#include "uimodule/accessibility/AccessibilityManager.h"
#include "uimodule/components/BlockDim.h"
#include "uimodule/components/EventBtn.h"
#include "uimodule/counter/ChangePropObject.h"
#include "uimodule/layout/SafeArea.h"
#include "uimodule/loading/LoadingManager.h"
#include "uimodule/time/TimeController.h"
#include "uimodule/tween/UITweenType.h"
#include "uimodule/UiModuleComponentTypes.h"
#include "uimodule/UiModuleServices.h"
#include "uimodule/view/UINavigation.h"
#include "uimodule/view/UIView.h"

using namespace uimodule;
using eng::Json;

namespace {

/// The scene's own view classes, one per transition.
template <int N> class DemoView : public UIView {};

// The fold expression registers one class per number, DemoView0 to DemoView11. ViewNode writes the
// same names into its "type" field, so the two spellings must stay equal or the prefab reader will
// not find the class. A separate C++ type for each number is what lets a test ask for one given
// view.
template <int... N> void RegisterDemoViews(std::integer_sequence<int, N...>) {
    (UiModuleComponentTypes::RegisterView<DemoView<N>>("DemoView" + std::to_string(N)), ...);
}

/// The switch a scene author wires to the accessibility settings: high contrast follows the toggle, and
/// the scene's labels register themselves.
class ContrastSwitch final : public eng::Component {
public:
    // Fill this before the component's Start runs, because Start walks the list once and labels
    // added later are not registered.
    std::vector<eng::WeakRef<eng::RectTransform>> labels;

protected:
    // Needs an eng::Toggle on the same object. The labels are handed over before the toggle is
    // wired, so they are known to the settings when the first change arrives.
    void Start() override {
        AccessibilityManager* settings = AccessibilityManager::Instance();
        for (const auto& label : labels)
            settings->ApplyAccessibility(label.Get());
        GetComponent<eng::Toggle>()->OnValueChanged().AddOwned(
            this, [](bool on) { AccessibilityManager::Instance()->SetHighContrast(on); });
    }
};

// Used both as the number of view classes and as the range of UITweenType values, 0 to 11, that
// ViewNode casts from. Raising it needs a transition for the new value.
constexpr int TRANSITIONS = 12;

// Takes the properties by value, so adding the type does not touch the caller's object.
Json Rect(Json props) {
    props["type"] = "RectTransform";
    return props;
}

// Builds the shape shared by the nodes of the scene tree: a name, a list of components and a list
// of children. A node that must start inactive adds an "active" key, as ViewNode does.
Json Node(const std::string& name, Json components, Json children = Json::array()) {
    return Json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

Json Label(const std::string& name, const std::string& text, int size, Json rect,
           const char* color = "#4A3426") {
    return Node(name, Json::array({Rect(std::move(rect)), Json{{"type", "Text"},
                                                               {"text", text},
                                                               {"fontSize", size},
                                                               {"bold", true},
                                                               {"alignment", "MiddleCenter"},
                                                               {"color", color}}}));
}

// Keys in extra are merged last, so they win over the type and sprite set here.
Json Picture(const std::string& name, const std::string& sprite, Json rect, Json extra = Json::object()) {
    Json image = {{"type", "Image"}, {"sprite", sprite}};
    image.update(extra);
    return Node(name, Json::array({Rect(std::move(rect)), image}));
}

/// A view panel: a sliced panel with its transition's name, an icon and a close hint.
Json ViewNode(int n) {
    // The transition's name serves as the tween setting, the node's name and the visible title, so
    // a screenshot shows which transition it belongs to.
    const std::string type = ToString(UITweenType(n));
    // Four icons are shared out by n % 4; view 5, for example, gets the one at index 1, ICON_DIA.
    const char* icons[] = {"ICON_GOLD", "ICON_DIA", "ICON_ENERGY", "ICON_EXP"};
    // PlayTransition depends on both flags: closeDimClick lets a tap on the dim close the view,
    // and useOpenPause stops the TimeController while the view is open.
    Json view = {{"type", "DemoView" + std::to_string(n)},
                 {"tweenType", type},
                 {"closeDimClick", true},
                 {"useOpenPause", true}};
    // Views start inactive, so a search for one has to include inactive objects.
    return Json{
        {"name", "View_" + type},
        {"active", false},
        {"components", Json::array({Rect({{"sizeDelta", {760, 980}}}),
                                    {{"type", "Image"}, {"sprite", "ui_panel"}, {"imageType", "Sliced"}},
                                    view})},
        {"children",
         Json::array({Label("text_Title", type, 72,
                            {{"anchorMin", {0.5, 1}},
                             {"anchorMax", {0.5, 1}},
                             {"anchoredPosition", {0, -130}},
                             {"sizeDelta", {640, 110}}}),
                      Picture("image_Icon", icons[n % 4], {{"sizeDelta", {260, 260}}}),
                      Label("text_Desc", "Opened with " + type, 40,
                            {{"anchoredPosition", {0, -300}}, {"sizeDelta", {640, 80}}}, "#7A5A46")})}};
}

Json DemoScene() {
    Json views = Json::array();
    // The dim is the first child of Views and so lies behind all the panels at the start. While
    // views are open the navigator moves it to the place just below the top one.
    views.push_back(
        Json{{"name", "Dim"},
             {"components",
              Json::array({Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                           {{"type", "Image"}},
                           {{"type", "BlockDim"}, {"dimColor", "#1A1020C0"}}})},
             {"children", Json::array({Label("text_Close", "Tap outside to close", 44,
                                             {{"anchorMin", {0.5, 0}},
                                              {"anchorMax", {0.5, 0}},
                                              {"anchoredPosition", {0, 380}},
                                              {"sizeDelta", {900, 80}}},
                                             "#FFFFFF")})}});
    for (int n = 0; n < TRANSITIONS; ++n)
        views.push_back(ViewNode(n));

    Json buttons = Json::array();
    const char* names[] = {"button_Shop", "button_Mail"};
    const char* captions[] = {"Shop", "Mail"};
    // The x position is -220 + 440 * i, which puts the buttons at -220 and 220, on either side of
    // the centre.
    for (int i = 0; i < 2; ++i)
        buttons.push_back(
            Node(names[i],
                 Json::array({Rect({{"anchoredPosition", {-220 + 440 * i, -760}}, {"sizeDelta", {360, 140}}}),
                              {{"type", "Image"}, {"sprite", "ui_button_green"}, {"imageType", "Sliced"}},
                              {{"type", "EventBtn"}}}),
                 Json::array({Label("text", captions[i], 56, {{"sizeDelta", {340, 120}}}, "#FFFFFF")})));

    // The panel starts out filling the canvas, and SafeArea then changes its anchors. The toggle
    // names its check mark by a path that starts below the canvas root, so renaming a node on that
    // path breaks the link.
    Json safe = Node(
        "SafePanel",
        Json::array({Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})}),
        Json::array(
            {Node("TopBar",
                  Json::array({Rect({{"anchorMin", {0.5, 1}},
                                     {"anchorMax", {0.5, 1}},
                                     {"pivot", {0.5, 1}},
                                     {"anchoredPosition", {0, -20}},
                                     {"sizeDelta", {1020, 150}}}),
                               {{"type", "Image"},
                                {"sprite", "ui_slider_bg"},
                                {"imageType", "Sliced"},
                                {"color", "#6B4A3A"}}}),
                  Json::array(
                      {Picture("icon_Gold", "ICON_GOLD",
                               {{"anchoredPosition", {-420, 0}}, {"sizeDelta", {110, 110}}}),
                       Node("text_Gold",
                            Json::array({Rect({{"anchoredPosition", {-160, 0}}, {"sizeDelta", {360, 100}}}),
                                         {{"type", "Text"},
                                          {"text", "0"},
                                          {"fontSize", 64},
                                          {"bold", true},
                                          {"alignment", "MiddleLeft"},
                                          {"color", "#FFFFFF"}},
                                         {{"type", "ChangePropObject"}}})),
                       Node("toggle_Contrast",
                            Json::array({Rect({{"anchoredPosition", {380, 0}}, {"sizeDelta", {200, 100}}}),
                                         {{"type", "Image"}, {"sprite", "ui_toggle_off"}},
                                         {{"type", "Toggle"},
                                          {"graphic", "SafePanel/TopBar/toggle_Contrast/check"}}}),
                            Json::array({Picture("check", "ui_toggle_on", {{"sizeDelta", {200, 100}}})}))})),
             Label("text_Hello", "Welcome to the harbour", 60,
                   {{"anchoredPosition", {0, 520}}, {"sizeDelta", {1000, 100}}}),
             Node("Buttons",
                  Json::array({Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})}),
                  buttons)}));

    // Sibling order decides what covers what: the background is first, then the safe panel, then
    // the views. This is why the dim, a child of Views, lies over the buttons. SafeArea and
    // UINavigation refer to nodes by name or path, so "SafePanel" and "Views/Dim" must match the
    // tree.
    Json root = Node(
        "Canvas",
        Json::array({Rect({}),
                     {{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 5}},
                     {{"type", "CanvasScaler"},
                      {"uiScaleMode", "ScaleWithScreenSize"},
                      {"referenceResolution", {1080, 1920}}},
                     {{"type", "GraphicRaycaster"}},
                     {{"type", "SafeArea"}, {"safePanels", {"SafePanel"}}, {"animateChanges", false}},
                     {{"type", "TimeController"}}}),
        Json::array(
            {Node("Background",
                  Json::array({Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                               {{"type", "Image"}, {"color", "#E9D3AE"}}})),
             safe,
             Node("Views",
                  Json::array({Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                               {{"type", "UINavigation"}, {"blockDim", "Views/Dim"}}}),
                  views)}));
    return root;
}

class UiModuleScenarioTest : public TestWorld {
protected:
    // The order matters: the harness exists before the assets are loaded, and the sprites and
    // component types are in place before the scene is read, since its nodes name both. The safe
    // area is also set before the scene loads, so the panel is fitted to it from the start.
    void SetUp() override {
        uimtest::CountClicks();
        // Code that asks whether the preference store is ready gets yes at once, without a real
        // store behind the answer.
        UiModuleServices::PreferenceStoreReady = [] { return true; };
        h = std::make_unique<eng::Harness>();
        ASSERT_TRUE(eng::Assets::Initialize()->Succeeded());
        auto label = eng::Assets::LoadLabel("base");
        // Loading finishes over several frames, so the frames have to be run here until it is
        // done.
        ASSERT_TRUE(h->StepUntil([&] { return label->IsDone(); }));
        ASSERT_TRUE(label->Succeeded()) << label->FailureText();
        UiComponentTypes::Register();
        UiModuleComponentTypes::Register();
        RegisterDemoViews(std::make_integer_sequence<int, TRANSITIONS>{});
        // The demo scene does not list this type; the contrast test adds the component by hand.
        eng::RegisterComponentType<ContrastSwitch>("ContrastSwitch");
        eng::SceneManager::Register("UiModuleDemo", [](eng::Scene&) {
            eng::Prefabs::InstantiateEntry(DemoScene(), nullptr, "UiModuleDemo");
            eng::GameObject* loading = eng::GameObject::Create("Loading");
            // Kept inactive while the sprite is assigned, so the manager already has it when the
            // object becomes active.
            loading->SetActive(false);
            auto* manager = loading->AddComponent<LoadingManager>();
            manager->sprite = eng::Assets::FindSpriteShared("ui_spinner");
            loading->SetActive(true);
        });
        eng::Platform::SetSafeArea({0, 0, 1080, 1824});
        ASSERT_TRUE(h->LoadScene("UiModuleDemo"));
        // One frame lets the scene's components start before the navigator is fetched and the log
        // is checked.
        h->Step();
        nav = UINavigation::Instance();
        ASSERT_NE(nav, nullptr);
        // The text after << is evaluated only when the assertion fails, so front() is not called
        // on an empty list.
        ASSERT_TRUE(h->Logs().Errors().empty()) << h->Logs().Errors().front().text;
        // Every type and setting of the scene is known to the prefab reader.
        EXPECT_FALSE(h->Logs().Contains("[Prefabs]"));
    }
    // Uses the folder from $QH_SCREENSHOT_DIR when it is set, else the test's data folder.
    std::string ShotPath(const std::string& name) {
        const char* dir = std::getenv("QH_SCREENSHOT_DIR");
        const std::string folder = dir ? dir : h->DataDir();
        std::filesystem::create_directories(folder);
        return folder + "/" + name;
    }
    // The argument true includes inactive objects; without it a view that has not been opened yet
    // would not be found.
    template <int N> DemoView<N>* View() {
        return nav->GetGameObject()->GetComponentInChildren<DemoView<N>>(true);
    }
    // Requests the view and runs frames until the request has an outcome. It does not wait for the
    // opening to finish, so callers advance the time themselves. The result is null when no view
    // arrived within the limit.
    template <int N> DemoView<N>* OpenView() {
        // The outcome is shared with the request, which is not awaited. If the wait gives up
        // first, a late result still has a live object to write to.
        auto got = std::make_shared<uimtest::Outcome<DemoView<N>*>>();
        uimtest::RequestAndShow<DemoView<N>>(nav, got).Forget();
        h->StepUntil([&] { return got->Done(); }, 30);
        return got->value.value_or(nullptr);
    }
    /// Opens and closes the view of transition N, with a screenshot part-way through each.
    template <int N> void PlayTransition() {
        DemoView<N>* view = OpenView<N>();
        ASSERT_NE(view, nullptr);
        const std::string type = ToString(UITweenType(N));
        // 0.13 s falls inside the opening, for the picture; the further 0.7 s take it to 0.83 s,
        // when the transition must be over.
        h->Advance(0.13);
        EXPECT_TRUE(h->Screenshot(ShotPath("uimodule_open_" + type + ".png")));
        h->Advance(0.7);
        // The type of view depends on N, so the word template is needed for the compiler to read
        // the < as the start of a template argument.
        auto* group = view->GetGameObject()->template GetComponent<eng::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        // Whatever the transition does with alpha on the way, the view must end fully opaque.
        EXPECT_FLOAT_EQ(group->Alpha(), 1) << type;
        EXPECT_FALSE(TimeController::IsRunning()) << type;
        // The dim closes it: a tap away from the panel.
        h->Tap(h->Screen({60, 1500}));
        // The same split as for the opening: a picture part-way through the close, then enough
        // time for it to end.
        h->Advance(0.12);
        EXPECT_TRUE(h->Screenshot(ShotPath("uimodule_close_" + type + ".png")));
        h->Advance(0.7);
        EXPECT_FALSE(view->GetGameObject()->ActiveSelf()) << type;
        // The view's pause must be given back on closing, or the next transition would start with
        // time already stopped.
        EXPECT_TRUE(TimeController::IsRunning()) << type;
    }
    // The fold plays the transitions one after another, from 0 upwards. A failed ASSERT leaves
    // only its own PlayTransition call, so the remaining ones still run.
    template <int... N> void PlayAll(std::integer_sequence<int, N...>) { (PlayTransition<N>(), ...); }
    eng::Vec2 CentreOf(const char* path) {
        return h->Find(path)->GetComponent<eng::RectTransform>()->ScreenCenter();
    }

    // Not owned. It is fetched anew in SetUp after the scene has loaded.
    UINavigation* nav = nullptr;
};

} // namespace

TEST_F(UiModuleScenarioTest, EveryTransitionOpensAndClosesItsView) {
    PlayAll(std::make_integer_sequence<int, TRANSITIONS>{});
    // After the last close no view needs the dim, so it must be inactive too.
    EXPECT_FALSE(h->Find("Canvas/Views/Dim")->ActiveSelf());
    EXPECT_TRUE(h->Logs().Errors().empty());
}

TEST_F(UiModuleScenarioTest, AButtonOpensAViewAStackedViewGoesOverItAndTheDimClosesTheTopOne) {
    auto* shop = h->Find("Canvas/SafePanel/Buttons/button_Shop")->GetComponent<EventBtn>();
    DemoView<1>* scale = View<1>();
    DemoView<9>* popup = View<9>();
    // With Stack the shop view stays open below this one. The policy has to be set before the view
    // is requested.
    popup->openMode = UIOpenPolicy::Stack;
    // Smaller than the usual 760 by 980, so the edge of the view below shows in the screenshot.
    popup->GetComponent<eng::RectTransform>()->SetSizeDelta({600, 700});
    // The outcome is created for the call and then dropped, since nobody waits for it; the test
    // looks at the view itself instead.
    shop->onClickEvent.AddPersistentListener([this] {
        uimtest::RequestAndShow<DemoView<1>>(nav, std::make_shared<uimtest::Outcome<DemoView<1>*>>())
            .Forget();
    });

    h->Tap(CentreOf("Canvas/SafePanel/Buttons/button_Shop"));
    h->Advance(0.8);
    ASSERT_TRUE(scale->GetGameObject()->ActiveSelf());
    ASSERT_EQ(OpenView<9>(), popup);
    h->Advance(0.8);
    // The stack runs from bottom to top, in the order of opening.
    EXPECT_EQ(nav->ViewStack(), (std::vector<UIView*>{scale, popup}));
    auto* dim = h->Find("Canvas/Views/Dim")->GetComponent<BlockDim>();
    // The dim sits directly below the popup, and so above the shop view, which is dimmed and
    // cannot be tapped.
    EXPECT_EQ(dim->GetTransform().GetSiblingIndex() + 1, popup->GetTransform().GetSiblingIndex());
    EXPECT_TRUE(h->Screenshot(ShotPath("uimodule_stacked.png")));

    // In the 1080-wide layout the popup covers x from 240 to 840 and the shop view from 160 to
    // 920, so a tap at x = 60 misses both and lands on the dim. It must close the top view and
    // leave the other.
    h->Tap(h->Screen({60, 1500}));
    h->Advance(0.8);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(scale->GetGameObject()->ActiveSelf());
    // The dim has moved down to the place just below the remaining view.
    EXPECT_EQ(dim->GetTransform().GetSiblingIndex() + 1, scale->GetTransform().GetSiblingIndex());
    // Both views asked for a pause. Closing one must not end it, and time runs again after the
    // last one has closed.
    EXPECT_FALSE(TimeController::IsRunning()) << "the shop view still holds the pause";
    h->Tap(h->Screen({60, 1500}));
    h->Advance(0.8);
    EXPECT_FALSE(scale->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dim->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(TimeController::IsRunning());
}

TEST_F(UiModuleScenarioTest, ADimThatMayNotCloseKeepsTheButtonsUnderItFromTouches) {
    auto* mail = h->Find("Canvas/SafePanel/Buttons/button_Mail")->GetComponent<EventBtn>();
    int mails = 0;
    mail->onClickEvent.AddPersistentListener([&] { ++mails; });
    DemoView<6>* fade = View<6>();
    // Set before opening; the hint checked below depends on it.
    fade->closeDimClick = false;
    ASSERT_EQ(OpenView<6>(), fade);
    h->Advance(0.5);
    // The hint says that a tap closes the view, which is not true here, so it must be hidden.
    EXPECT_FALSE(h->Find("Canvas/Views/Dim/text_Close")->ActiveSelf());
    // The button is centred 760 below the middle and the view reaches only 490 down, so it is the
    // dim and not the panel that stops this tap.
    h->Tap(CentreOf("Canvas/SafePanel/Buttons/button_Mail"));
    h->Advance(0.5);
    EXPECT_EQ(mails, 0);
    EXPECT_TRUE(fade->GetGameObject()->ActiveSelf());
    // The dim no longer closes the view, so the test does it from code.
    fade->CloseAsync().Forget();
    h->Advance(0.5);
    // The same tap now gets through, which shows that the earlier one was aimed at the right
    // place.
    h->Tap(CentreOf("Canvas/SafePanel/Buttons/button_Mail"));
    h->Advance(0.5);
    EXPECT_EQ(mails, 1);
}

TEST_F(UiModuleScenarioTest, TheLoadingIndicatorCoversTheSceneWhileOperationsAreOpen) {
    LoadingManager* loading = LoadingManager::Instance();
    // Makes sure the instance is the one built by the scene, which carries the spinner sprite.
    EXPECT_EQ(loading->GetGameObject()->GetName(), "Loading");
    const std::string id = loading->StartLoading();
    h->Advance(0.5);
    EXPECT_TRUE(h->Screenshot(ShotPath("uimodule_loading.png")));
    // An operation is ended by the id that StartLoading returned for it. With none left open, the
    // indicator is inactive after the wait.
    loading->FinishLoading(id);
    h->Advance(0.5);
    EXPECT_FALSE(loading->Indicator()->ActiveSelf());
}

TEST_F(UiModuleScenarioTest, TheSafePanelFollowsTheSafeAreaAndTheCounterCounts) {
    auto* panel = h->Find("Canvas/SafePanel")->GetComponent<eng::RectTransform>();
    // The safe area is 1824 of 1920 high, so the upper anchor lies at 0.95.
    EXPECT_NEAR(panel->AnchorMax().y, 1824 / 1920.0f, 1e-4);
    auto* gold = h->Find("Canvas/SafePanel/TopBar/text_Gold")->GetComponent<ChangePropObject>();
    // Gives the counter a known value to count from. Without it the lower bound of the midway
    // check would mean nothing.
    gold->UpdateValue(1000);
    h->Step();
    gold->UpdateValue(5000);
    h->Advance(0.3);
    const int64_t midway = gold->DisplayValue();
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 5000);
    EXPECT_TRUE(h->Screenshot(ShotPath("uimodule_counting.png")));
    // By now 1.3 s have passed since the new target was set, so the text must show exactly 5000,
    // without separators.
    h->Advance(1);
    EXPECT_EQ(h->Find("Canvas/SafePanel/TopBar/text_Gold")->GetComponent<eng::Text>()->GetText(), "5000");

    // A rotation is refitted within half a second.
    eng::Platform::SetScreenSize(1920, 1080);
    // In landscape the area begins 96 from the left of a 1920-wide screen, and 96 / 1920 gives the
    // anchor 0.05. The scene turns animateChanges off, so the anchors are not caught part-way
    // through a tween.
    eng::Platform::SetSafeArea({96, 0, 1728, 1080});
    h->Advance(0.6);
    EXPECT_NEAR(panel->AnchorMin().x, 0.05f, 1e-4);
}

TEST_F(UiModuleScenarioTest, TheContrastSwitchRecoloursTheLabelsAndGivesTheColoursBack) {
    eng::GameObject* toggle = h->Find("Canvas/SafePanel/TopBar/toggle_Contrast");
    // Added to the toggle's own object, because the switch looks for its eng::Toggle there.
    auto* contrast = toggle->AddComponent<ContrastSwitch>();
    eng::Text* hello = h->Find("Canvas/SafePanel/text_Hello")->GetComponent<eng::Text>();
    // Read before the switch has started, so it is the scene's own colour and can be compared
    // exactly at the end.
    const eng::Color original = hello->GetColor();
    // The component exists, but its Start has not run yet, so labels added now are still
    // registered when the next frames run.
    contrast->labels.emplace_back(hello->GetComponent<eng::RectTransform>());
    // The bar and the background have an Image and no Text of their own, so objects other than
    // plain labels go through the registration too.
    contrast->labels.emplace_back(h->Find("Canvas/SafePanel/TopBar")->GetComponent<eng::RectTransform>());
    contrast->labels.emplace_back(h->Find("Canvas/Background")->GetComponent<eng::RectTransform>());
    h->Step(2);
    h->Tap(CentreOf("Canvas/SafePanel/TopBar/toggle_Contrast"));
    h->Step(2);
    EXPECT_TRUE(AccessibilityManager::Instance()->HighContrastMode());
    EXPECT_EQ(hello->GetColor(), eng::Color::White());
    EXPECT_TRUE(h->Screenshot(ShotPath("uimodule_contrast.png")));
    h->Tap(CentreOf("Canvas/SafePanel/TopBar/toggle_Contrast"));
    h->Step(2);
    EXPECT_FALSE(AccessibilityManager::Instance()->HighContrastMode());
    // Switching off must restore the saved colour itself, not some default.
    EXPECT_EQ(hello->GetColor(), original);
}

// The element bases: one-time initialisation, the button's press animation, listeners, click effect, hold
// repeat, down/up and right click, the text's sizes and the rewarded ad entry.
#include <gtest/gtest.h>

#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "frame/utilities/Styles.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_AnimatedLayoutGroup.h"
#include "ui/UI_Button.h"
#include "ui/UI_CloseButton.h"
#include "ui/UI_Image.h"
#include "ui/UI_NoPressButton.h"
#include "ui/UI_Scene.h"
#include "ui/UI_ScrollView.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToggleGroup.h"

using namespace uitest;

namespace {

// Tests the element classes on small boxes built in code, with injected pointer events in place of
// a real mouse. MakeBox gives each box its own canvas and raycaster so that presses at its centre
// can reach it, and Down and Up each inject one event and run a frame to deliver it. The click
// effect is replaced by a counter, which shows when a press was accepted as a click. Boxes made
// inactive let a test configure a component before its activation, an order the elements have to
// support.
class UiElementTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiServices::playClickEffect = [this] { ++clicks; };
    }

    /// A 300 x 120 image at the screen centre under a fresh canvas.
    eng::GameObject* MakeBox(const char* name, bool active = true) {
        // The box gets a canvas, a scaler and a raycaster of its own, because a graphic receives
        // pointer events only through a raycaster on its canvas.
        eng::GameObject* canvas = eng::GameObject::Create("TestCanvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>()->SetSortingOrder(50);
        auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
        scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        canvas->AddComponent<eng::GraphicRaycaster>();
        eng::GameObject* go = eng::GameObject::Create(name, canvas);
        // Deactivated before any component is added to it, so that components added later do not
        // wake until the test activates the object.
        go->SetActive(active);
        go->AddComponent<eng::RectTransform>()->SetSizeDelta({300, 120});
        go->AddComponent<eng::Image>();
        return go;
    }
    eng::Vec2 Centre(eng::GameObject* go) { return go->GetComponent<eng::RectTransform>()->ScreenCenter(); }
    // Presses without releasing, so a test can look at the held state or let time pass before
    // calling Up with the same button.
    void Down(eng::GameObject* go, int button = 0) {
        eng::Input::InjectMouseButton(button, true, Centre(go));
        h->Step();
    }
    void Up(eng::GameObject* go, int button = 0) {
        eng::Input::InjectMouseButton(button, false, Centre(go));
        h->Step();
    }
    float ScaleX(eng::GameObject* go) { return go->GetTransform().LocalScale().x; }

    int clicks = 0;
};

// Initialises T before its object has ever been active. The first call reports true and the second
// false, and activation must not make the element ready to initialise again.
template <class T> void ExpectInitialisesOnce(eng::GameObject* inactive) {
    T* element = inactive->AddComponent<T>();
    EXPECT_TRUE(element->Initialize()) << UiTypeName<T>();
    EXPECT_FALSE(element->Initialize()) << UiTypeName<T>();
    inactive->SetActive(true);
    EXPECT_FALSE(element->Initialize()) << UiTypeName<T>();
}

} // namespace

TEST_F(UiElementTest, EveryElementInitialisesOnceAlsoBeforeItIsActive) {
    ExpectInitialisesOnce<UI_Image>(MakeBox("a", false));
    ExpectInitialisesOnce<UI_Text>(MakeBox("b", false));
    ExpectInitialisesOnce<UI_Button>(MakeBox("c", false));
    ExpectInitialisesOnce<UI_ToggleGroup>(MakeBox("d", false));
    ExpectInitialisesOnce<UI_ScrollView>(MakeBox("e", false));
    ExpectInitialisesOnce<RewardItemCell>(MakeBox("f", false));
    ExpectInitialisesOnce<UI_AnimatedLayoutGroup>(MakeBox("g", false));
    ExpectInitialisesOnce<UI_Popup>(MakeBox("h", false));
}

TEST_F(UiElementTest, ButtonShrinksWhilePressedAndSpringsBack) {
    eng::GameObject* go = MakeBox("button");
    go->AddComponent<UI_Button>();
    Down(go);
    // The pressed scale is reached within the single frame that delivers the press.
    EXPECT_FLOAT_EQ(ScaleX(go), 0.95f);
    Up(go);
    // Release starts an animation rather than a jump: the scale is still below 1 a frame later and
    // back at 1 after a further 0.12 s.
    EXPECT_LT(ScaleX(go), 1.0f);
    h->Advance(0.12);
    EXPECT_FLOAT_EQ(ScaleX(go), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiElementTest, ButtonMadeInactiveWhilePressedKeepsItsPressedScale) {
    eng::GameObject* go = MakeBox("button");
    auto* button = go->AddComponent<UI_Button>();
    Down(go);
    // Turns the button off in the middle of a press. The release is then ignored, so there is no
    // click and no animation back, and the scale stays at 0.95.
    button->SetActive(false, true);
    Up(go);
    h->Advance(0.2);
    EXPECT_FLOAT_EQ(ScaleX(go), 0.95f);
    EXPECT_EQ(go->GetComponent<eng::Image>()->GetColor(), Styles::BUTTONCOLOR_DISABLED);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiElementTest, ButtonDeactivatedDuringItsReleaseStaysWhereItWas) {
    eng::GameObject* go = MakeBox("button");
    go->AddComponent<UI_Button>();
    Down(go);
    Up(go);
    // Recorded one frame into the release, before the button is back at full size.
    const float reached = ScaleX(go);
    // Deactivating the object ends the running release animation without completing it, so the
    // scale stays at the recorded value.
    go->SetActive(false);
    h->Advance(0.2);
    EXPECT_FLOAT_EQ(ScaleX(go), reached);
    EXPECT_LT(reached, 1.0f);
}

TEST_F(UiElementTest, ListenersAttachOnceAndRemoveAllKeepsTheClickEffect) {
    eng::GameObject* go = MakeBox("button");
    auto* button = go->AddComponent<UI_Button>();
    int presses = 0;
    // Only the address matters: it identifies the listener's owner.
    int token = 0;
    button->SetEvent(&token, [&] { ++presses; });
    // The same owner is already attached, so this second call adds nothing and a tap counts one
    // press, not two.
    button->SetEvent(&token, [&] { ++presses; });
    ASSERT_TRUE(h->TapObject(go->Path()).Ok());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);

    button->RemoveAllEvents();
    ASSERT_TRUE(h->TapObject(go->Path()).Ok());
    EXPECT_EQ(presses, 1);
    // The effect played again although the listener is gone, so removing all events leaves the
    // button's own click effect in place.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button->TabEffect());

    button->SetTabEffect(false);
    ASSERT_TRUE(h->TapObject(go->Path()).Ok());
    EXPECT_EQ(clicks, 2);
    button->SetTabEffect(true);
    // Switching the effect on twice must not attach it twice: the next tap raises the count from 2
    // to 3, not to 4.
    button->SetTabEffect(true);
    ASSERT_TRUE(h->TapObject(go->Path()).Ok());
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiElementTest, DownUpEventsWorkOnAButtonNotYetInitialised) {
    eng::GameObject* go = MakeBox("button", false);
    auto* button = go->AddComponent<UI_Button>();
    // Called while the object is still inactive, so the down and up entries are added before the
    // button's activation, and both kinds must work afterwards.
    button->SetDownUpButton();
    int downs = 0, ups = 0;
    button->OnButtonDown.Add(this, [&] { ++downs; });
    button->OnButtonUp.Add(this, [&] { ++ups; });
    go->SetActive(true);
    Down(go);
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(ScaleX(go), 0.95f); // its own press entries were kept
    Up(go);
    EXPECT_EQ(ups, 1);
}

TEST_F(UiElementTest, HoldRepeatsUntilReleasedOrNoLongerInteractable) {
    eng::GameObject* go = MakeBox("button");
    auto* button = go->AddComponent<UI_Button>();
    int repeats = 0;
    // The first repeat comes after 0.5 s of holding, the later ones 0.1 s apart. None is due at
    // 0.45 s and exactly one by 0.55 s.
    button->SetHoldEvent([&] { ++repeats; }, 0.5f, 0.1f);
    Down(go);
    h->Advance(0.45);
    EXPECT_EQ(repeats, 0);
    h->Advance(0.1);
    EXPECT_EQ(repeats, 1);
    // Then every 0.1 s (whole frames): four or five more by the end of the first second.
    h->Advance(0.45);
    // Ideal timing would give repeats at 0.5, 0.6 and so on to 1.0, six in all. Each wait ends on
    // a whole frame and may run longer, so as few as four are accepted.
    EXPECT_GE(repeats, 4);
    EXPECT_LE(repeats, 6);
    const int held = repeats;
    Up(go);
    h->Advance(0.5);
    EXPECT_EQ(repeats, held);

    repeats = 0;
    Down(go);
    h->Advance(0.55);
    EXPECT_EQ(repeats, 1);
    // Losing interactability ends the hold for good: the button is turned on again with the
    // pointer still down, yet the count stays at 1 until a new press.
    button->SetActive(false, false);
    h->Advance(0.3);
    button->SetActive(true, false);
    h->Advance(0.3);
    EXPECT_EQ(repeats, 1);
    Up(go);
}

TEST_F(UiElementTest, RightClickRaisesItsOwnEvent) {
    eng::GameObject* go = MakeBox("button");
    auto* button = go->AddComponent<UI_Button>();
    int rights = 0, presses = 0;
    button->SetRightClickEvent(this, [&] { ++rights; });
    button->SetEvent(this, [&] { ++presses; });
    // Mouse button 1 is the right button; it must raise only the right-click event, not the
    // ordinary press.
    Down(go, 1);
    Up(go, 1);
    EXPECT_EQ(rights, 1);
    EXPECT_EQ(presses, 0);
    button->RemoveRightClickEvent(this);
    Down(go, 1);
    Up(go, 1);
    EXPECT_EQ(rights, 1);
}

TEST_F(UiElementTest, NoPressButtonKeepsTheEngineTintAndCanBeSilent) {
    eng::GameObject* go = MakeBox("button");
    auto* button = go->AddComponent<UI_NoPressButton>();
    EXPECT_EQ(button->ComponentButton()->GetTransition(), eng::Selectable::Transition::ColorTint);
    // Without an event trigger there are no press entries to change the scale, which is why it
    // stays at 1 while held.
    EXPECT_EQ(go->GetComponent<eng::EventTrigger>(), nullptr);
    Down(go);
    EXPECT_FLOAT_EQ(ScaleX(go), 1.0f);
    Up(go);
    EXPECT_EQ(clicks, 1);
    // The flag is read at click time, so setting it after the button is active still silences the
    // next tap.
    button->noSFX = true;
    ASSERT_TRUE(h->TapObject(go->Path()).Ok());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiElementTest, TextSizeSwitchesAutoSizeOnButNeverOff) {
    eng::GameObject* go = MakeBox("label");
    go->AddComponent<eng::Text>();
    auto* text = go->AddComponent<UI_Text>();
    // A negative size is not applied as a size but switches auto sizing on.
    text->SetSize(-1);
    EXPECT_TRUE(text->TextLabel()->AutoSize());
    text->SetSize(30);
    EXPECT_EQ(text->TextLabel()->FontSize(), 30);
    // A fixed size is stored but does not end auto sizing, so the label keeps fitting its text.
    EXPECT_TRUE(text->TextLabel()->AutoSize());
}

TEST_F(UiElementTest, RewardedAdsRunTheCallbackAndAreCounted) {
    eng::GameObject* go = MakeBox("screen");
    auto* element = go->AddComponent<UI_Image>();
    auto* log = Prefs::Get<ActionLogPrefs>();
    ASSERT_NE(log, nullptr);
    // The expected callback runs and counted ads are listed separately because they differ: a
    // rewarded ad is counted even when there is no callback to run.
    struct Case {
        const char* name;
        bool rewarded;
        bool withCallback;
        int calls;
        int counted;
    };
    for (const Case& c : {Case{"rewarded", true, true, 1, 1}, Case{"not rewarded", false, true, 0, 0},
                          Case{"no callback", true, false, 0, 1}}) {
        SCOPED_TRACE(c.name);
        std::function<void(bool)> pending;
        // Keeps the completion instead of showing an ad, so the test can look at the state while
        // the ad is showing and then choose its result.
        UiServices::showRewardVideo = [&](std::function<void(bool)> done) { pending = std::move(done); };
        // The count is cumulative and carries over from case to case, so only the difference is
        // compared.
        const int before = log->GetCumulativeCount(GameActionType::SHOW_AD, "");
        int calls = 0;
        element->ShowAds(c.withCallback ? std::function<void()>([&] { ++calls; }) : std::function<void()>());
        EXPECT_TRUE(ui().IsAdShowing());
        ASSERT_TRUE(pending);
        pending(c.rewarded);
        EXPECT_FALSE(ui().IsAdShowing());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(log->GetCumulativeCount(GameActionType::SHOW_AD, "") - before, c.counted);
    }
}

TEST_F(UiElementTest, CloseButtonClosesItsPopup) {
    UI_Popup* popup = ui().OpenPopup<Plain>();
    ASSERT_NE(popup, nullptr);
    eng::GameObject* body = popup->GetGameObject()->FindChild("Popup");
    // The button is placed under the popup's body, from where it finds the popup to close among
    // its parents.
    eng::GameObject* close = eng::GameObject::Create("button_Close", body);
    close->AddComponent<eng::RectTransform>()->SetSizeDelta({80, 80});
    close->AddComponent<eng::Image>();
    close->AddComponent<UI_CloseButton>();
    h->Step();
    ASSERT_TRUE(h->TapObject(close->Path()).Ok());
    EXPECT_FALSE(ui().UIOpened());
    // Without a popup above it the close button does nothing.
    eng::GameObject* lone = MakeBox("button_Close");
    lone->AddComponent<UI_CloseButton>();
    // The tap still has to land on the button, which shows that the press was delivered and did no
    // harm without a popup.
    EXPECT_TRUE(h->TapObject(lone->Path()).Ok());
}

TEST_F(UiElementTest, SceneScreensDrawThroughTheSceneCamera) {
    eng::GameObject* cam = eng::GameObject::Create("MainCamera");
    // The tag marks this as the main camera, and it is in place before the screen is activated and
    // takes its camera.
    cam->SetTag(eng::Camera::MAIN_TAG);
    auto* camera = cam->AddComponent<eng::Camera>();
    eng::GameObject* go = eng::GameObject::Create("UI_GameScene");
    // Kept inactive while it is put together, so the canvas, the scaler and the body exist when
    // UI_Scene is activated and sets them up.
    go->SetActive(false);
    go->AddComponent<eng::RectTransform>();
    auto* canvas = go->AddComponent<eng::Canvas>();
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    eng::GameObject::Create("Body", go)->AddComponent<eng::RectTransform>();
    go->AddComponent<UI_Scene>();
    go->SetActive(true);
    EXPECT_EQ(canvas->GetRenderMode(), eng::RenderMode::ScreenSpaceCamera);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->ScreenCamera(), &camera->Ortho());
    EXPECT_EQ(scaler->GetScaleMode(), eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->ReferenceResolution(), (eng::Vec2{1080, 1920}));
    // Under a canvas of its own an element's layout rectangle is its first child's.
    EXPECT_EQ(go->GetComponent<UI_Scene>()->LayoutRect(),
              go->FindChild("Body")->GetComponent<eng::RectTransform>());
}

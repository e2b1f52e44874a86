// Screens of the UI base driven through the headless game: stacked message popups, reservations, once-a-day
// popups across a restart and a UTC midnight, a close during the opening, the toast, a scroll list, a tab
// group, and screenshots of the message popup and the toast.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/BoardItemProperty.h"
#include "data/Prefs/DLCPrefs.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_ScrollView.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UI_Toggle.h"
#include "ui/UI_ToggleGroup.h"

using namespace uitest;

namespace {

// Runs UI screens inside a headless game and checks what a player would see and be able to do.
// Most tests follow one pattern: open something through ui(), let simulated time pass with
// h->Advance so that tweens end, tap, then check sort orders, the input lock and the callbacks
// that ran. Time moves on request, so a check placed after an Advance sees a known point of an
// animation. The helpers open a two-answer message popup, tap by position or by path, and pick the
// folder for screenshots.
class PopupScenarioTest : public UiFixture {
public:
    PopupScenarioTest() : UiFixture(false) {}

protected:
    // The setup lambda takes the parameters by reference and moves out of them, so Ask relies on
    // OpenPopup running it once and before it returns. A setup that is kept for later, as with a
    // reservation, would need its own copies.
    UI_MessagePopup* Ask(std::string desc, std::function<void()> confirm, std::function<void()> cancel) {
        return ui().OpenPopup<UI_MessagePopup>([&](UI_MessagePopup* p) {
            p->Set(MessageAction(std::move(confirm), std::move(cancel), "Notice", std::move(desc)));
        });
    }
    int Order(UI_Popup* p) { return p->GetCanvas()->SortingOrder(); }
    /// Taps the object's centre when nothing covers it there (popups of one class share their path).
    bool TapChild(UI_Popup* p, const char* name) {
        eng::GameObject* go = p->GetGameObject()->FindChild(name);
        const eng::Vec2 point = go->GetComponent<eng::RectTransform>()->ScreenCenter();
        // A hit on a descendant, such as a caption lying on the button, counts as a hit on the
        // button itself. When nothing is hit, or another popup's dim is on top, the method returns
        // false and sends no tap.
        eng::GameObject* top = eng::EventSystem::RaycastTop(point);
        if (!top || (top != go && !top->GetTransform().IsChildOf(&go->GetTransform()))) return false;
        h->Tap(point);
        return true;
    }
    // Gives the path for h->TapObject. Stacked message popups share that path, so use it while one
    // is open and TapChild when there are more.
    std::string Button(UI_Popup* p, const char* name) { return p->GetGameObject()->FindChild(name)->Path(); }
    /// Where screenshots go: $QH_SCREENSHOT_DIR when set, else the test's data folder.
    std::string ShotPath(const std::string& name) {
        const char* dir = std::getenv("QH_SCREENSHOT_DIR");
        std::string folder = dir ? dir : h->DataDir();
        // Missing parent folders are created too, and a folder that already exists is no error.
        std::filesystem::create_directories(folder);
        return folder + "/" + name;
    }
};

} // namespace

TEST_F(PopupScenarioTest, TwoStackedPopupsCloseInTurn) {
    std::vector<std::string> answers;
    int allClosed = 0;
    GameEvents::OnAllPopupClosed.Add(this, [&] { ++allClosed; });
    UI_MessagePopup* first = Ask(
        "Sell this item?", [&] { answers.push_back("sell"); }, [&] { answers.push_back("keep"); });
    h->Advance(0.5);
    UI_MessagePopup* second = Ask(
        "Really sell it?", [&] { answers.push_back("sure"); }, [&] { answers.push_back("no"); });
    h->Advance(0.5);
    ASSERT_NE(first, second);
    // The first popup on an empty stack gets 110 and the next one 111. PopupOrder() is the order
    // the next popup would get, hence 112 with two open.
    EXPECT_EQ(Order(first), 110);
    EXPECT_EQ(Order(second), 111);
    EXPECT_EQ(ui().PopupOrder(), 112);
    EXPECT_FALSE(InputController::AllowInput);
    // The first popup's buttons are covered by the second one's dim.
    EXPECT_FALSE(TapChild(first, "button_Confirm"));

    ASSERT_TRUE(TapChild(second, "button_Cancel"));
    h->Advance(0.4);
    // Only the tapped popup answers: closing the second one runs neither callback of the first,
    // which stays open with input still locked.
    EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
    EXPECT_EQ(ui().OpenPopups(), (std::vector<UI_Popup*>{first}));
    EXPECT_EQ(ui().PopupOrder(), 111);
    EXPECT_FALSE(InputController::AllowInput);
    // The all-closed event waits for an empty stack, so closing one popup of two must not raise
    // it.
    EXPECT_EQ(allClosed, 0);

    ASSERT_TRUE(TapChild(first, "button_Confirm"));
    h->Advance(0.4);
    EXPECT_EQ(answers, (std::vector<std::string>{"no", "sell"}));
    EXPECT_FALSE(ui().UIOpened());
    // With the stack empty the counter is back at its base of 110 and input is allowed again.
    EXPECT_EQ(ui().PopupOrder(), 110);
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_EQ(allClosed, 1);
}

TEST_F(PopupScenarioTest, AReservationOpensWhenTheStackEmpties) {
    UI_MessagePopup* open = Ask(
        "First", [] {}, [] {});
    h->Advance(0.5);
    bool reservedShown = false;
    ui().ReservePopup<UI_MessagePopup>([&](UI_MessagePopup* p) {
        reservedShown = true;
        p->Set(MessageAction([] {}, "Daily gift", "Your gift is waiting."));
    });
    // A full second passes with the first popup still open, which shows that the reservation waits
    // for the stack and not for time.
    h->Advance(1.0);
    EXPECT_FALSE(reservedShown);
    // One popup is open at this point, so the path names exactly one button.
    ASSERT_TRUE(h->TapObject(Button(open, "button_Confirm")).Ok());
    h->Advance(0.5);
    EXPECT_TRUE(reservedShown);
    ASSERT_EQ(ui().OpenPopups().size(), 1u);
    // The reserved popup opens on an emptied stack, so it gets the base order 110 again, and the
    // input lock returns with it.
    EXPECT_EQ(Order(ui().OpenPopups().front()), 110);
    EXPECT_FALSE(InputController::AllowInput);
}

TEST_F(PopupScenarioTest, AOnceADayPopupAcrossARestartAndAMidnight) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X characters in place, so it needs a writable string. The folder
    // name is copied from that string after the call.
    std::string pattern = (fs::temp_directory_path() / "qh-ui-restart-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    // The game that the fixture started is stopped, and each later start uses the same folder, so
    // that saved data carries over from one run to the next.
    Stop();
    Start(folder);
    // First start of the day: not shown yet, so it is shown now.
    EXPECT_FALSE(ui().IsPopupShownToday<UI_MessagePopup>());
    Ask(
        "Welcome back!", [] {}, [] {});
    h->Advance(0.5);
    EXPECT_TRUE(ui().IsPopupShownToday<UI_MessagePopup>());
    Stop();

    // Restarted the same UTC day: the saved period still runs.
    Start(folder);
    EXPECT_TRUE(ui().IsPopupShownToday<UI_MessagePopup>());
    // Past midnight (the harness starts at 09:00 UTC) the day is new, once.
    h->AdvanceUtc(15 * 3600 + 1);
    // The first query of a new day answers false and the second true, although no popup opens
    // between them. Asking is what marks the day as used, so code that needs the answer twice has
    // to keep it.
    EXPECT_FALSE(ui().IsPopupShownToday<UI_MessagePopup>());
    EXPECT_TRUE(ui().IsPopupShownToday<UI_MessagePopup>());
    Stop();

    // Restarted after midnight of the next day: the saved end is over.
    Start(folder);
    // The previous run marked the second day, so its period ends at the second midnight, 39 hours
    // after 09:00 of the first day. Advancing 40 hours reaches 01:00 of the third day, one hour
    // past that end; 15 hours would not be enough here.
    h->AdvanceUtc(40 * 3600);
    EXPECT_FALSE(ui().IsPopupShownToday<UI_MessagePopup>());
    EXPECT_TRUE(ui().IsPopupShownToday<UI_MessagePopup>());
    Stop();
    std::error_code ec;
    // With the error_code overload a failed clean-up does not throw and so cannot fail the test.
    fs::remove_all(folder, ec);
    // The test began with a running game, so it leaves one running as well, now apart from the
    // removed folder.
    Start("");
}

TEST_F(PopupScenarioTest, ACloseDuringTheOpeningClosesForGood) {
    std::vector<std::string> events;
    UI_MessagePopup* popup = ui().OpenPopup<UI_MessagePopup>([&](UI_MessagePopup* p) {
        p->Set(MessageAction([&] { events.push_back("confirm"); }, "Title", "Closed at once"));
        p->OnOpenCompleted().Add(this, [&] { events.push_back("opened"); });
        p->OnClosed().Add(this, [&] { events.push_back("closed"); });
    });
    // The wait is shorter than the opening, so Close() arrives while the popup is still animating.
    h->Advance(0.1);
    popup->Close();
    // All three events have been raised by the time Close() returns, before any more time passes.
    // The cut-short opening still reports "opened" ahead of "closed", so listeners see a complete
    // pair.
    EXPECT_EQ(events, (std::vector<std::string>{"confirm", "opened", "closed"}));
    // This runs past the moment the opening would have ended. An opening tween left alive would
    // show itself here by bringing the popup back.
    h->Advance(0.5);
    EXPECT_FALSE(ui().UIOpened());
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}

TEST_F(PopupScenarioTest, AToastPopsRisesFadesAndReturnsToItsPool) {
    Ask(
        "Behind the toast", [] {}, [] {});
    h->Advance(0.5);
    UI_ToastMessage* toast = ui().Instantiate<UI_ToastMessage>(true);
    ASSERT_NE(toast, nullptr);
    // One open popup holds 110, so PopupOrder() is 111 and the toast goes to 112, in front of the
    // popup. It does not join the stack, which keeps its single entry.
    toast->SetSimpleText("Not enough gold!", ui().PopupOrder() + 1);
    EXPECT_EQ(toast->GetCanvas()->SortingOrder(), 112);
    EXPECT_EQ(ui().OpenPopups().size(), 1u);
    auto y = [&] { return toast->Body()->AnchoredPosition().y; };
    auto alpha = [&] { return toast->Group()->Alpha(); };
    // One check of the timeline. The time counts from the moment the text is set, and checkY is
    // false where the height is not compared, so the zeros in y and yTolerance mean nothing there.
    struct Sample {
        double at;
        bool checkY;
        float y, yTolerance, alpha, alphaTolerance;
    };
    // The timeline: fade in to 0.15, bounce up 20 to 0.3 and back by 0.39, rise 100 to 1.59, fade out from
    // 0.89.
    const std::vector<Sample> samples = {
        {0.15, false, 0, 0, 1, 0.01f},     {0.30, true, 20, 1.5f, 1, 0.01f},
        {0.40, true, 0, 2.5f, 1, 0.01f},   {0.89, false, 0, 0, 1, 0.02f},
        {1.24, false, 0, 0, 0.75f, 0.05f}, {1.57, true, 100, 1.0f, 0.05f, 0.05f},
    };
    // The sample times are absolute while Advance takes a duration, so the loop advances by the
    // difference: 0.15, 0.15, 0.10, 0.49, 0.35 and 0.33. The samples must therefore stay in rising
    // order.
    double now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        h->Advance(s.at - now);
        now = s.at;
        if (s.checkY) {
            EXPECT_NEAR(y(), s.y, s.yTolerance);
        }
        // The fade starts slowly: at 1.24 it is halfway (0.35 of 0.70 s), yet alpha is 1 - 0.5 *
        // 0.5 = 0.75 and not 0.5.
        EXPECT_NEAR(alpha(), s.alpha, s.alphaTolerance);
    }
    // This reaches 1.67, past the end of the timeline at 1.59, so the toast must be inactive and
    // back among the idle objects.
    h->Advance(0.1);
    EXPECT_FALSE(toast->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Idle("UI_ToastMessage"), 1);
}

TEST_F(PopupScenarioTest, AScrollListBringsAChildIntoView) {
    eng::GameObject* canvas = h->Find("SceneCanvas");
    eng::GameObject* view = eng::GameObject::Create("QuestList", canvas);
    view->AddComponent<eng::RectTransform>()->SetSizeDelta({700, 900});
    view->AddComponent<eng::Image>()->SetColor(eng::Color::Hex(0xFFF4E2));
    view->AddComponent<eng::RectMask2D>();
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(eng::ScrollRect::MovementType::Clamped);
    eng::GameObject* content = eng::GameObject::Create("Content", view);
    auto* rect = content->AddComponent<eng::RectTransform>();
    // The content hangs from the viewport's top edge and spans its width. With the pivot at the
    // top, the height set by the fitter grows downwards.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->SetPadding({20, 20, 24, 24});
    layout->SetSpacing(16);
    // Rows keep their own height of 160. With the spacing of 16 they repeat every 176 units, and
    // the content is 24 + 12 * 160 + 11 * 16 + 24 = 2144 high.
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    content->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(
        eng::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(rect);
    for (int i = 0; i < 12; ++i) {
        eng::GameObject* row = eng::GameObject::Create("quest_" + std::to_string(i), content);
        row->AddComponent<eng::RectTransform>()->SetSizeDelta({640, 160});
        row->AddComponent<eng::Image>()->SetColor(eng::Color::Hex(0xF4A261));
    }
    auto* list = view->AddComponent<UI_ScrollView>();
    // The rows get their positions when the layout runs, so frames must pass before a scroll
    // target can be computed.
    h->Step(2);
    list->ScrollToTop();
    // Row 5 starts at 24 + 5 * 176 = 904. A scroll of 880 leaves it 24 below the top, well within
    // the largest scroll of 2144 - 900 = 1244.
    eng::Transform* target = rect->GetTransform().GetChild(5);
    list->ScrollToChild(target, 0.4f, eng::Ease::OutQuad);
    h->Advance(0.5);
    // The row's top edge sits one padding below the viewport's top.
    const eng::Rect viewport = view->GetComponent<eng::RectTransform>()->ScreenRect();
    const eng::Rect row = target->GetGameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_NEAR(viewport.YMax() - row.YMax(), 24, 1.5);
    EXPECT_TRUE(h->TapObject(target->GetGameObject()->Path()).Ok());
    // Near the end the list's end stops the scroll: the last row ends at the bottom padding.
    eng::Transform* last = rect->GetTransform().GetChild(11);
    // Row 11 starts at 1960 and would need a scroll of 1936, so the scroll stops at 1244. The row
    // ends at 2120, which is 24 above the content's end.
    list->ScrollToChild(last, 0.4f, eng::Ease::OutQuad);
    h->Advance(0.5);
    const eng::Rect lastRow = last->GetGameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
    EXPECT_NEAR(lastRow.y - viewport.y, 24, 1.5);
}

TEST_F(PopupScenarioTest, ATabGroupKeepsExactlyOneTabOn) {
    eng::GameObject* canvas = h->Find("SceneCanvas");
    eng::GameObject* bar = eng::GameObject::Create("Tabs", canvas);
    // The bar stays inactive until its tabs and the group are in place, so the group starts with
    // all three tabs present.
    bar->SetActive(false);
    bar->AddComponent<eng::RectTransform>()->SetSizeDelta({900, 160});
    auto* layout = bar->AddComponent<eng::HorizontalLayoutGroup>();
    layout->SetSpacing(40);
    layout->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildForceExpandWidth(false);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* tab = eng::GameObject::Create("tab_" + std::to_string(i), bar);
        tab->AddComponent<eng::RectTransform>()->SetSizeDelta({224, 128});
        tab->AddComponent<eng::Image>();
        tab->AddComponent<UI_Toggle>()->SetSprites(eng::Assets::FindSpriteShared("ui_toggle_on"),
                                                   eng::Assets::FindSpriteShared("ui_toggle_off"));
    }
    auto* group = bar->AddComponent<UI_ToggleGroup>();
    bar->SetActive(true);
    std::vector<int> indexes;
    group->OnIndexChanged.Add(this, [&](int i) { indexes.push_back(i); });
    h->Step(2);
    auto on = [&] {
        std::vector<bool> states;
        for (UI_Toggle* t : group->Toggles())
            states.push_back(t->IsOn());
        return states;
    };
    // No tab was switched on by hand, so the group has turned on the first one.
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
    // The second tap on tab_2 hits a tab that is already on. It must neither switch the tab off
    // nor report an index, so the list ends as 2, 1 and not 2, 2, 1.
    for (const char* tap : {"Tabs/tab_2", "Tabs/tab_2", "Tabs/tab_1"})
        ASSERT_TRUE(h->TapObject(std::string("SceneCanvas/") + tap).Ok());
    EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(indexes, (std::vector<int>{2, 1}));
}

TEST_F(PopupScenarioTest, ScreenshotsOfTheMessagePopupAndTheToast) {
    Ask(
        "Remove this bubble for good?\nThe item inside will be lost.", [] {}, [] {});
    h->Advance(0.8);
    const std::string popupShot = ShotPath("message_popup.png");
    ASSERT_TRUE(h->Screenshot(popupShot));
    // The size is a rough check that something was drawn, since a flat picture packs into a much
    // smaller PNG. The pixels are not compared with a reference.
    EXPECT_GT(std::filesystem::file_size(popupShot), 20000u);
    // The toast below uses order 10, which is under a popup's 110, so the popup has to go first.
    ui().CloseAllPopups();

    UI_ToastMessage* toast = ui().Instantiate<UI_ToastMessage>(true);
    toast->SetSimpleText("The board is full!", 10);
    // At 0.45 the bounce is over and the fade has not begun, so the toast is fully opaque.
    h->Advance(0.45);
    const std::string toastShot = ShotPath("toast.png");
    ASSERT_TRUE(h->Screenshot(toastShot));
    EXPECT_GT(std::filesystem::file_size(toastShot), 20000u);
}

TEST_F(PopupScenarioTest, ScreenshotOfRewardCellsAndTheSkipButton) {
    // Every item lookup answers null, so the board item's cell is drawn without a property record.
    UiServices::findItemProperty = [](int, int) -> const BoardItemProperty* { return nullptr; };
    UI_MessagePopup* popup = Ask(
        "", [] {}, [] {});
    // Ask sets a message with two callbacks; this second Set replaces it with one that has a
    // single callback and a title.
    popup->Set(MessageAction([] {}, "Level 5!", ""));
    eng::GameObject* body = popup->GetGameObject()->FindChild("Popup");
    eng::GameObject* row = eng::GameObject::Create("Rewards", body);
    row->AddComponent<eng::RectTransform>()->SetSizeDelta({760, 200});
    row->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, 40});
    auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
    layout->SetSpacing(24);
    layout->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // This cell is already in the row when the cells are generated. It counts towards the result:
    // four rewards leave four children, not five.
    eng::Prefabs::Instantiate("RewardItemCell", row);
    const std::vector<RewardItem> rewards = {
        RewardItem(RewardType::Gold, "0", 500), RewardItem(RewardType::Dia, "0", 20),
        RewardItem(RewardType::BoardItem, "101_4", 1), RewardItem(RewardType::Energy, "0", 50)};
    GenerateCellsFromData().GenerateUI<RewardItem, RewardItemCell>(
        rewards, &row->GetTransform(), [](const RewardItem& r, RewardItemCell* cell) { cell->Set(r); });
    eng::GameObject* overlay = eng::GameObject::Create("UI_Overlay");
    overlay->AddComponent<eng::RectTransform>();
    // Order 400 puts the skip button in front of the popup at 110.
    overlay->AddComponent<eng::Canvas>()->SetSortingOrder(400);
    overlay->AddComponent<eng::CanvasScaler>()->SetScaleMode(
        eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    eng::Prefabs::Instantiate("UI_SkipButton", overlay);
    h->Advance(0.8);
    const std::string shot = ShotPath("reward_cells.png");
    ASSERT_TRUE(h->Screenshot(shot));
    EXPECT_EQ(row->GetTransform().ChildCount(), 4);
}

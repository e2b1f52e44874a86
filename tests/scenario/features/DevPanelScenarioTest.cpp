// The developer keypad and panel in a development build: the code places the floating button, wrong codes
// are limited, and the commands refuse what the game does not hold.
#include <gtest/gtest.h>

#ifdef QH_DEV_PANEL

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/model/ItemOrigin.h"
#include "board/orders/OrderManager.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "data/MetaDataSO.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/dev/DevPanelSettings.h"
#include "features/dev/UI_Dev.h"
#include "features/dev/UI_DevButton.h"
#include "features/dev/UI_DevPassword.h"
#include "meta/MetaScene.h"
#include "tests/scenario/features/BoardPopupScenario.h"

namespace {

// Boots to the board, gives the keypad its own settings file, and checks the keypad and panel
// against live game state. Keypad tests open it, type through Enter and count the developer
// buttons that appear. Panel tests run commands by tapping their objects or calling the panel
// directly, then read back currencies, storage, orders and chapters. The attempt count, the loaded
// settings and the build effect switch are reached through static members and could carry over
// into the next test, so TearDown resets them before the base class finishes.
class DevPanelScenario : public BoardPopupScenario {
protected:
    void SetUp() override {
        BoardPopupScenario::SetUp();
        UI_DevPassword::ResetAttempts();
        settingsFile = dataDir + "/dev_panel.json";
        // The unnamed stream closes at the end of this statement, so the file is complete when
        // LoadFrom reads it. Three attempts and a two-second pause are the limits that
        // WrongCodesInARowPauseTheKeypad counts on.
        std::ofstream(settingsFile) << R"({"accessCode": "5917203", "maxAttempts": 3, "pauseSeconds": 2})";
        DevPanelSettings::LoadFrom(settingsFile);
    }
    void TearDown() override {
        MetaScene::IsBuildEffectOff = false;
        UI_DevPassword::ResetAttempts();
        // Loads the shipped settings again, so the test's code and limits do not stay in force.
        DevPanelSettings::LoadFrom(eng::AssetRoots::ShippedPath(DevPanelSettings::FILE));
        BoardPopupScenario::TearDown();
    }
    UI_DevPassword* Keypad() { return Open<UI_DevPassword>(); }
    // Accepts digits only, as each character is turned into its number ('7' becomes 7). It does
    // not clear the keypad, so digits add to those already pressed, and it confirms once at the
    // end.
    void Enter(UI_DevPassword* keypad, std::string_view digits) {
        for (char d : digits)
            keypad->PressButton(d - '0');
        keypad->OnConfirm();
        StepFor(0.4);
    }
    // Counts only buttons active in the hierarchy, leaving out inactive instances that the type
    // search may return.
    static std::vector<UI_DevButton*> DevButtons() {
        std::vector<UI_DevButton*> live;
        for (UI_DevButton* b : eng::GameObject::FindObjectsOfType<UI_DevButton>())
            if (b->GetGameObject()->ActiveInHierarchy()) live.push_back(b);
        return live;
    }
    UI_Dev* Panel() { return Open<UI_Dev>(); }

    std::string settingsFile;
};

TEST_F(DevPanelScenario, TheAccessCodePlacesTheDeveloperButtonOnTheOverlay) {
    // Starts capturing before the first key press, so that the checks on the log below cover
    // everything typed in this test.
    eng::LogCapture log;
    UI_DevPassword* keypad = Keypad();
    // Two digits are pressed by hand so the screenshot shows a partly filled keypad; Enter then
    // adds the other five to complete the code.
    keypad->PressButton(5);
    keypad->PressButton(9);
    Shot("dev_keypad");
    Enter(keypad, "17203");
    std::vector<UI_DevButton*> buttons = DevButtons();
    ASSERT_EQ(buttons.size(), 1u);
    // The button hangs from the overlay, not from the keypad, so it stays when the keypad closes.
    EXPECT_EQ(buttons[0]->GetTransform().Parent()->GetGameObject()->GetName(), UI_DevButton::OVERLAY);
    auto* rect = buttons[0]->GetGameObject()->GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchoredPosition(), UI_DevButton::POSITION);
    EXPECT_EQ(Main::UI()->GetPopup<UI_DevPassword>(), nullptr) << "the keypad closed";
    // Once more: a second button.
    Enter(Keypad(), "5917203");
    EXPECT_EQ(DevButtons().size(), 2u);
    // One digit too many opens nothing.
    Enter(Keypad(), "59172030");
    EXPECT_EQ(DevButtons().size(), 2u);
    EXPECT_TRUE(log.Contains("WRONG PASSWORD"));
    // A refusal is logged, but neither the rejected digits nor the right code may appear in the
    // log.
    EXPECT_FALSE(log.Contains("59172030"));
    EXPECT_FALSE(log.Contains("5917203"));

    buttons[0]->OnButton();
    StepFor(0.6);
    ASSERT_NE(Main::UI()->GetPopup<UI_Dev>(), nullptr);
    Shot("dev_panel");
}

// Each wrong code goes into a newly opened keypad, so the count has to survive closing the popup;
// the third reaches maxAttempts.
TEST_F(DevPanelScenario, WrongCodesInARowPauseTheKeypad) {
    for (int i = 0; i < 3; ++i)
        Enter(Keypad(), "1111111");
    EXPECT_TRUE(UI_DevPassword::IsPaused());
    // The right code is refused during the pause.
    Enter(Keypad(), "5917203");
    EXPECT_TRUE(DevButtons().empty());
    // Longer than the two-second pause on its own, so the pause is over even if counted from the
    // refused entry just before.
    StepFor(2.2);
    EXPECT_FALSE(UI_DevPassword::IsPaused());
    Enter(Keypad(), "5917203");
    EXPECT_EQ(DevButtons().size(), 1u);
}

TEST_F(DevPanelScenario, CurrencyAndItemCommands) {
    UI_Dev* panel = Panel();
    ASSERT_NE(panel, nullptr);
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->Gold().SetValue(1200);
    // Read after the gold is set to 1200 but before the tap, so the difference covers only what
    // the command logs: clearing the balance counts as spending all 1200.
    const int32_t usedBefore = Prefs::Get<ActionLogPrefs>()->GetCumulativeCount(GameActionType::USE_GOLD, "");
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Commands/GoldZero").Ok());
    EXPECT_EQ(currency->Gold().Value(), 0);
    EXPECT_EQ(Prefs::Get<ActionLogPrefs>()->GetCumulativeCount(GameActionType::USE_GOLD, "") - usedBefore,
              1200);
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Commands/DiaCharge").Ok());
    EXPECT_EQ(currency->Dia().Value(), 50 + UI_Dev::DIA_CHARGE);

    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Commands/Battery").Ok());
    EXPECT_EQ(storage->Peek(), (IntPair{3, 4}));
    struct Case {
        const char* text;
        bool granted;
    };
    // An item is written as group_value. "1013" lacks the separator, "999_1" is well formed but
    // names no item, and the others have a part that is missing or not a number.
    const Case cases[] = {{"101_3", true}, {"1013", false}, {"a_b", false}, {"999_1", false},
                          {"101_", false}, {"_3", false},   {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = storage->Count();
        EXPECT_EQ(panel->AddItem(c.text), c.granted);
        EXPECT_EQ(storage->Count(), before + (c.granted ? 1 : 0));
    }
    // The one accepted text is still what Peek returns, so the refused ones after it stored
    // nothing.
    EXPECT_EQ(storage->Peek(), (IntPair{101, 3}));
    // Typed into its field.
    auto* field = Utilities::FindChild<eng::InputField>(panel, "InputItem");
    ASSERT_NE(field, nullptr);
    // Repeats the grant through the text field and its button, to cover the path from typed text
    // to AddItem.
    field->SetText("201_2");
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Inputs/Row_InputItem/button_AddItem").Ok());
    EXPECT_EQ(storage->Peek(), (IntPair{201, 2}));
    // No mini-board event runs on the starting date: nothing is stored for "no event".
    EXPECT_FALSE(panel->AddMiniBoardItem());
}

TEST_F(DevPanelScenario, JumpsGoOnlyToWavesAndChaptersThatExist) {
    UI_Dev* panel = Panel();
    ASSERT_NE(panel, nullptr);
    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    const int32_t wave = orders->CurrentWave();
    // Covers a number beyond the last wave, a negative one, text, a fraction and an empty field.
    // The wave must be the same after all of them.
    for (const char* text : {"999", "-1", "x", "2.5", ""})
        EXPECT_FALSE(panel->MoveOrder(text)) << text;
    EXPECT_EQ(orders->CurrentWave(), wave);
    auto* waveField = Utilities::FindChild<eng::InputField>(panel, "InputWave");
    ASSERT_NE(waveField, nullptr);
    waveField->SetText("3");
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Inputs/Row_InputWave/button_Wave").Ok());
    EXPECT_EQ(orders->CurrentWave(), 3);
    // The jump must also bring in orders for the new wave, not just change the stored number.
    EXPECT_FALSE(Main::Order()->Orders().empty());

    MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    const uint32_t chapter = meta->Chapter().Value();
    const uint32_t last = Main::Data()->MetaDataSo()->GetMaxChapter();
    // The last chapter must lie ahead of the current one, or the jump below would not show a
    // change.
    ASSERT_GT(last, chapter);
    // Tries both edges of the range: 0 lies just below it and last + 1 just above, while last
    // itself is accepted further down.
    for (const std::string& text :
         {std::string("0"), std::string("-1"), std::to_string(last + 1), std::string("one")})
        EXPECT_FALSE(panel->MoveChapter(text)) << text;
    EXPECT_EQ(meta->Chapter().Value(), chapter);
    auto* chapterField = Utilities::FindChild<eng::InputField>(panel, "InputChapter");
    ASSERT_NE(chapterField, nullptr);
    chapterField->SetText(std::to_string(last));
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Inputs/Row_InputChapter/button_Chapter").Ok());
    EXPECT_EQ(meta->Chapter().Value(), last);
    // A chapter jump also puts the scene back to its initial value, so no scene number carries
    // over from the chapter left behind.
    EXPECT_EQ(meta->Scene().Value(), MetaPrefs::INITIAL_SCENE);
}

TEST_F(DevPanelScenario, TheBuildEffectCommandSwitchesTheDecorationAnimation) {
    ASSERT_NE(Panel(), nullptr);
    // The command toggles, so the expected results hold only if the animation starts switched on.
    ASSERT_FALSE(MetaScene::IsBuildEffectOff);
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Commands/BuildEffect").Ok());
    EXPECT_TRUE(MetaScene::IsBuildEffectOff);
    ASSERT_TRUE(h->TapObject("UI_Dev/Popup/Commands/BuildEffect").Ok());
    EXPECT_FALSE(MetaScene::IsBuildEffectOff);
}

TEST_F(DevPanelScenario, OriginsRiseOneLevelUnlessAtTheTop) {
    std::vector<std::shared_ptr<ItemOrigin>> origins = Main::Item()->GetItems<ItemOrigin>();
    ASSERT_FALSE(origins.empty());
    const ItemDataSO* table = Main::Data()->ItemDataSo();
    std::vector<std::pair<int, int>> before;
    // Keeps plain group and value pairs, because the levels on the board change when the command
    // runs.
    for (const auto& origin : origins)
        before.emplace_back(origin->Group(), origin->Value());
    Panel()->LevelUpAllOrigins();
    // Fetched again after the command instead of reading the earlier pointers. The comparison
    // below goes by index, so it relies on GetItems returning the origins in the same order.
    origins = Main::Item()->GetItems<ItemOrigin>();
    ASSERT_EQ(origins.size(), before.size());
    for (size_t i = 0; i < origins.size(); ++i) {
        SCOPED_TRACE(before[i].first);
        // Judged by the level before the command: an origin at level 3 must reach 4, unless 3 is
        // its group's highest, in which case it stays at 3.
        const bool top = table->IsHighestProperty(before[i].first, before[i].second);
        EXPECT_EQ(origins[i]->Value(), top ? before[i].second : before[i].second + 1);
    }
}

} // namespace

#endif

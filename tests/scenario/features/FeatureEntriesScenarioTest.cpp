// The feature popups reached from the screens' own buttons: the decoration screen's collection book button
// and daily gift icon, and the HUD's settings and daily-quest entries.
#include <gtest/gtest.h>

#include <string>

#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "features/collectionbook/UI_CollectionBook.h"
#include "features/daily/UI_Button_DailyGift.h"
#include "features/daily/UI_DailyGift.h"
#include "features/daily/UI_DailyQuest.h"
#include "features/settings/UI_Setting.h"
#include "frame/boot/GameStartup.h"
#include "frame/utilities/Extensions.h"
#include "hud/MetaSceneTutorial.h"
#include "meta/UI_MetaBottom.h"
#include "meta/UI_MetaIcons.h"
#include "tests/scenario/meta/MetaFixture.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

namespace {

// Opens feature popups in two ways: by tapping objects found in the decoration screen, and by
// calling the UiServices hooks from the board. Both tests boot to the board first, step time after
// each opening so that the popup can appear, and then look it up by type in the UI manager. A
// popup is closed and stepped out before the next entry is tried.
class FeatureEntriesScenario : public MetaFixture {
protected:
    // The decoration fixture clears the scene's hooks; the game's start-up registration fills them again.
    FeatureEntriesScenario() {
        // The base constructor has already run here, so what it clears cannot wipe this
        // registration. Moving the call earlier would lose the hooks.
        GameStartup::RegisterTypes();
        PastTheTutorials();
    }

    static UI_MetaScene* Screen() { return MetaScene::Current()->SceneUI(); }
    // Searches under the decoration screen's root, so it needs a current decoration scene: call it
    // only after EnterMeta.
    static eng::GameObject* Child(const char* name) {
        return Extensions::FindChild(Screen()->GetGameObject(), name);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QH_SHOTS")) h->Screenshot(std::string(dir) + "/" + name + ".png");
    }
};

TEST_F(FeatureEntriesScenario, TheDecorationScreensBookButtonAndGiftIconOpenTheirPopups) {
    ASSERT_TRUE(BootToBoard());
    // The flag and the level are written before EnterMeta, so the screen is built with both in
    // place.
    Prefs::Get<SimplePrefs>()->Set(std::string(MetaSceneTutorial::KEY_PREFIX) + "collection_book", true);
    Prefs::Get<PlayPrefs>()->Level().SetValue(4);
    ASSERT_TRUE(EnterMeta());
    Shot("meta_feature_entries");

    eng::GameObject* book = Child("button_CollectionBook");
    ASSERT_TRUE(book->ActiveSelf());
    ASSERT_TRUE(h->TapObject(book->Path()).Ok());
    StepFor(0.8);
    UI_CollectionBook* popup = Main::UI()->GetPopup<UI_CollectionBook>();
    ASSERT_NE(popup, nullptr);
    Shot("meta_collection_book");
    popup->Close();
    StepFor(0.6);

    eng::Transform& left = Screen()->Icons()->LeftSide()->GetTransform();
    // With exactly one icon on the left side, child 0 can only be the gift.
    ASSERT_EQ(left.ChildCount(), 1);
    eng::GameObject* gift = left.GetChild(0)->GetGameObject();
    ASSERT_NE(gift->GetComponent<UI_Button_DailyGift>(), nullptr);
    ASSERT_TRUE(h->TapObject(gift->Path()).Ok());
    StepFor(0.8);
    ASSERT_NE(Main::UI()->GetPopup<UI_DailyGift>(), nullptr);
    Shot("meta_daily_gift");
}

TEST_F(FeatureEntriesScenario, TheHudsSettingsAndDailyQuestEntriesOpenTheirPopups) {
    ASSERT_TRUE(BootToBoard());
    UiServices::ShowSettings();
    StepFor(0.8);
    UI_Setting* settings = Main::UI()->GetPopup<UI_Setting>();
    ASSERT_NE(settings, nullptr);
    settings->Close();
    StepFor(0.6);
    UiServices::ShowDailyQuest();
    StepFor(0.8);
    EXPECT_NE(Main::UI()->GetPopup<UI_DailyQuest>(), nullptr);
}

} // namespace

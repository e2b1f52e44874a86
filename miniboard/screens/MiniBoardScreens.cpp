/*
 * Turns an event type into an asset name, a popup or an answer about its gifts. The openers share
 * one template that builds the name, opens the popup and passes it the type. Managers are looked
 * up at call time, and a missing one leads to a fallback answer or to no action. Install hands the
 * contents manager and the decoration scene callbacks that lead back here, so their requests reach
 * the same popups. The way to the board from the decoration scene is longer: GoToBoard switches
 * the scene first and then asks the contents manager to open the board.
 */
#include "miniboard/screens/MiniBoardScreens.h"

#include <algorithm>
#include <cctype>

#include "board/scene/GameContentsManager.h"
#include "board/scene/GameScene.h"
#include "data/MiniBoardScheduleProperty.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Calendar.h"
#include "engine/base/Log.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/TimeUtilities.h"
#include "meta/MetaSceneServices.h"
#include "miniboard/parade/UI_MiniBoard_Parade.h"
#include "miniboard/purchases/UI_MiniBoard_Package.h"
#include "miniboard/screens/UI_MiniBoard_Banners.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "miniboard/screens/UI_MiniBoard_CollectionBook.h"
#include "miniboard/screens/UI_MiniBoard_DailyGift.h"
#include "miniboard/screens/UI_MiniBoard_Start.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

// Does nothing for None, since no asset name can be formed for it. The background flag selects the
// popup manager's other opening call; the setup of the popup is the same for both.
template <class T> void Open(const char* prefix, MiniBoardEventType type, bool background = false) {
    UIManager* ui = Main::UI();
    if (!ui || type == MiniBoardEventType::None) return;
    // The type is captured by value, so the callback stays valid even if it runs after Open has
    // returned. It can be handed a null popup, which is skipped.
    auto set = [type](T* popup) {
        if (popup) popup->Set(type);
    };
    const std::string key = MiniBoardScreens::AssetName(prefix, type);
    if (background)
        ui->OpenPopupBackground<T>(key, set);
    else
        ui->OpenPopup<T>(key, set);
}

// Builds the flag name under which an occurrence's start gift is recorded. The start date is part
// of it, so a later occurrence of the same event type gets a fresh flag and can give its gift
// again. The result is empty unless the current schedule row belongs to this type; callers must
// treat empty as "no occurrence".
std::string StartGiftKey(MiniBoardEventType type) {
    const GameContentsManager* contents = Main::GameContents();
    const MiniBoardScheduleProperty* row = contents ? contents->CurrentScheduleProperty() : nullptr;
    if (!row || row->type != type) return {};
    return GameContentsManager::MiniBoardContentKey(type) + "/start_gift/" +
           eng::Calendar::FormatDate(row->startDate());
}

} // namespace

std::string MiniBoardScreens::AssetName(const char* prefix, MiniBoardEventType type) {
    return prefix + Enums::ToString(type);
}

std::string MiniBoardScreens::Text(const std::string& key) {
    LocalizationManager* locale = Main::Locale();
    // Without a localization manager the key itself is shown, so the label is not left blank.
    return locale ? locale->Get(LocaleTable::General, key) : key;
}

std::string MiniBoardScreens::Title(MiniBoardEventType type) {
    return Text("miniboard_title_" + LowerName(type));
}

std::string MiniBoardScreens::LowerName(MiniBoardEventType type) {
    std::string name = Enums::ToString(type);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

bool MiniBoardScreens::ShowRemainTime(UI_Text* text, MiniBoardEventType type) {
    // Callers close their popup on false, so a missing label or an unset type must not count as an
    // ended event.
    if (!text || type == MiniBoardEventType::None) return true;
    const GameContentsManager* contents = Main::GameContents();
    // Without a contents manager the time left is zero, which reads as over.
    const TimeSpan left = contents ? contents->MiniBoardRemainTime(type) : TimeSpan::Zero();
    if (left.Ticks <= 0) return false;
    text->SetText(TimeUtilities::RemainTime(left));
    return true;
}

void MiniBoardScreens::OpenBoard(MiniBoardEventType type) {
    Open<UI_MiniBoard_Board>(UI_MiniBoard_Board::ASSET_PREFIX, type);
}

void MiniBoardScreens::OpenBanners(MiniBoardEventType type) {
    Open<UI_MiniBoard_Banners>(UI_MiniBoard_Banners::ASSET_PREFIX, type);
}

void MiniBoardScreens::OpenStart(MiniBoardEventType type) {
    // The only opener here that passes the background flag, which places the popup beneath those
    // already open.
    Open<UI_MiniBoard_Start>(UI_MiniBoard_Start::ASSET_PREFIX, type, true);
}

void MiniBoardScreens::OpenDailyGift(MiniBoardEventType type) {
    Open<UI_MiniBoard_DailyGift>(UI_MiniBoard_DailyGift::ASSET_PREFIX, type);
}

void MiniBoardScreens::OpenCollectionBook(MiniBoardEventType type) {
    Open<UI_MiniBoard_CollectionBook>(UI_MiniBoard_CollectionBook::ASSET_PREFIX, type);
}

void MiniBoardScreens::OpenPackage(MiniBoardEventType type) {
    Open<UI_MiniBoard_Package>(PACKAGE_PREFIX, type);
}

void MiniBoardScreens::OpenParade(MiniBoardEventType type) {
    Open<UI_MiniBoard_Parade>(PARADE_PREFIX, type);
}

bool MiniBoardScreens::CanReceiveDailyGift(MiniBoardEventType type) {
    // Before the prefs are loaded the answer is no, so nothing offers a gift whose record cannot
    // be read yet.
    if (type == MiniBoardEventType::None || !Prefs::IsInitialized()) return false;
    DailyGiftPrefs* gifts = Prefs::Get<DailyGiftPrefs>();
    // Each event type has its own record, for example "daily_miniboard/snowflake".
    return gifts && gifts->CanReceive(DAILY_GIFT_KEY + LowerName(type), false);
}

// True means "do not give it", so it also covers a missing manager and a type that is not the
// current one. It must not be read as proof that the gift was handed out.
bool MiniBoardScreens::IsStartGiftTaken(MiniBoardEventType type) {
    const GameContentsManager* contents = Main::GameContents();
    const std::string key = StartGiftKey(type);
    // Without a running occurrence there is nothing to give.
    return !contents || key.empty() || contents->IsUnlockedContents(key);
}

void MiniBoardScreens::SetStartGiftTaken(MiniBoardEventType type) {
    GameContentsManager* contents = Main::GameContents();
    const std::string key = StartGiftKey(type);
    // An empty key is not saved, because a flag without an occurrence would belong to no gift.
    if (contents && !key.empty()) contents->UnlockContents(key, true);
}

bool MiniBoardScreens::IsDecorationScene() {
    return GameContentsManager::IsDecorationScene();
}

void MiniBoardScreens::GoToBoard(MiniBoardEventType type, std::string_view enterTrigger) {
    SceneManagerEx* scenes = Main::Scene();
    if (!scenes || !IsDecorationScene()) return;
    // The trigger is copied into a string because the view's text may be gone by the time the
    // switch completes. The managers are looked up inside the callback, so they are those present
    // after the switch.
    scenes->SwitchAsync(BOARD_SCENE, [type, trigger = std::string(enterTrigger)] {
        // Written before the board is opened, so the trigger is already in place when the opening
        // starts.
        if (GameScene* scene = GameScene::Current()) scene->EnterTrigger = trigger;
        if (GameContentsManager* contents = Main::GameContents()) contents->OpenMiniBoard(type);
    });
}

void MiniBoardScreens::Install(GameContentsManager& contents) {
    contents.SetMiniBoardScreens([](GameContentsManager::MiniBoardScreen screen, MiniBoardEventType type) {
        // Only these four screens are routed through the manager; the collection book, packages
        // and parade have openers of their own. A screen value without a case opens nothing, so a
        // new one needs its line here.
        switch (screen) {
        case GameContentsManager::MiniBoardScreen::Board:
            OpenBoard(type);
            break;
        case GameContentsManager::MiniBoardScreen::Banners:
            OpenBanners(type);
            break;
        case GameContentsManager::MiniBoardScreen::DailyGift:
            OpenDailyGift(type);
            break;
        case GameContentsManager::MiniBoardScreen::Start:
            OpenStart(type);
            break;
        }
    });
    // The decoration scene's once-a-day popups: reserved only when their asset exists.
    MetaSceneServices::reserveMiniBoardDailyGift = [](MiniBoardEventType type, std::string_view popupKey) {
        UIManager* ui = Main::UI();
        if (!ui || !eng::Prefabs::GetTemplate(AssetName(DAILY_GIFT_PREFIX, type))) return;
        // The reservation keeps its own copy of the type, since the popup is set up only when it
        // is opened.
        ui->ReservePopup<UI_MiniBoard_DailyGift>(popupKey, [type](UI_MiniBoard_DailyGift* popup) {
            if (popup) popup->Set(type);
        });
    };
    MetaSceneServices::reserveMiniBoardParade = [](MiniBoardEventType type, std::string_view popupKey) {
        UIManager* ui = Main::UI();
        // Checks the parade's own asset, so an event type with a daily gift popup but no parade
        // popup reserves just the gift.
        if (!ui || !eng::Prefabs::GetTemplate(AssetName(PARADE_PREFIX, type))) return;
        ui->ReservePopup<UI_MiniBoard_Parade>(popupKey, [type](UI_MiniBoard_Parade* popup) {
            if (popup) popup->Set(type);
        });
    };
    MetaSceneServices::canReceiveMiniBoardDailyGift = &CanReceiveDailyGift;
}

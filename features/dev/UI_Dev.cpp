/*
 * Binds the panel's buttons by child name to small lambdas, and the commands then act directly on
 * the managers and saved records reached through Main and Prefs. The text commands read their
 * input field at the moment of the click, parse it strictly and check it against a data table
 * before they change anything. The fixed reward buttons and the typed item meet in AddRewardItem,
 * which books the reward first and then starts its flight from the panel.
 */
#include "features/dev/UI_Dev.h"

#include <memory>

#include "board/model/ItemManager.h"
#include "board/model/ItemOrigin.h"
#include "board/orders/OrderManager.h"
#include "board/orders/OrderWaveDatabase.h"
#include "board/scene/GameContentsManager.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "data/LoadTable.h"
#include "data/MetaDataSO.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "features/FeatureUi.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemCollector.h"
#include "meta/MetaManager.h"
#include "meta/MetaScene.h"
#include "ui/UI_Button.h"

namespace {

/// A whole number and nothing else.
std::optional<int32_t> WholeNumber(std::string_view text) {
    return eng::ParseInt32(text);
}

} // namespace

bool UI_Dev::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    Bind("GoldCharge", [this] { AddRewardItem(RewardItem(RewardType::Gold, "", GOLD_CHARGE)); });
    Bind("DiaCharge", [this] { AddRewardItem(RewardItem(RewardType::Dia, "", DIA_CHARGE)); });
    Bind("GoldZero", [this] { GoldZero(); });
    // Button child on the left, item key on the right in the "group_value" form that AddItem also
    // takes: "10_1" is value 1 of group 10. These keys go straight to AddRewardItem without the
    // table lookup, so they have to match the item table.
    const std::pair<std::string_view, std::string_view> items[] = {
        {"RedBox", "10_1"}, {"BlueBox", "20_1"}, {"YellowBox", "30_1"}, {"Stamp", "1_4"},
        {"Scissor", "2_4"}, {"Battery", "3_4"},  {"Joker", "5_1"},      {"Key", "6_1"},
    };
    // The key is copied into the lambda, because a reference to the loop variable would dangle by
    // the time of a click. The view itself points at a string literal, which lives as long as the
    // program.
    for (const auto& [child, key] : items)
        Bind(child, [this, item = key] { AddRewardItem(RewardItem(RewardType::BoardItem, item, 1)); });
    Bind("MiniBoard_Event", [this] { AddMiniBoardItem(); });
    Bind("button_AddItem", [this] { AddItem(InputText("InputItem")); });
    Bind("button_Wave", [this] { MoveOrder(InputText("InputWave")); });
    Bind("button_Chapter", [this] { MoveChapter(InputText("InputChapter")); });
    Bind("BuildEffect", [this] { ChangeBuildEffect(); });
    Bind("RemoveBoard", [this] { RemoveBoard(); });
    Bind("LevelUpOrigin", [this] { LevelUpAllOrigins(); });
    return true;
}

// A prefab that lacks one of the buttons loses that command alone: the warning names the child and
// the remaining bindings go on.
void UI_Dev::Bind(std::string_view child, std::function<void()> action) {
    if (UI_Button* button = Utilities::FindChild<UI_Button>(this, child))
        button->SetEvent(this, std::move(action));
    else
        eng::Log::WarningF("[UI_Dev] no command button '{}'", child);
}

// A missing field reads as empty text, which AddItem turns down at once because it has no
// underscore.
std::string UI_Dev::InputText(std::string_view child) const {
    const eng::InputField* field = Utilities::FindChild<eng::InputField>(this, child);
    return field ? field->GetText() : std::string();
}

void UI_Dev::AddRewardItem(const RewardItem& item) {
    // The grant and the flight are independent, so without a data manager the flight still starts
    // although nothing is booked.
    if (DataManager* data = Main::Data()) data->AddRewardItem(item);
    ItemCollector::Collect(item, FeatureUi::ScreenPosition(_rect), true);
}

bool UI_Dev::AddItem(std::string_view text) {
    // The split is at the first underscore: "10_1" gives group 10 and value 1, while "10_1_2"
    // leaves "1_2" as the value, which is not a whole number and is refused.
    const size_t underscore = text.find('_');
    if (underscore == std::string_view::npos) return false;
    const auto group = WholeNumber(text.substr(0, underscore));
    const auto value = WholeNumber(text.substr(underscore + 1));
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    // The parse results and the table are tested before GetProperty dereferences them, so the
    // order of these conditions matters.
    if (!group || !value || !table || !table->GetProperty(*group, *value)) {
        eng::Log::WarningF("[UI_Dev] no item '{}' in the item table", text);
        return false;
    }
    AddRewardItem(RewardItem(RewardType::BoardItem, text, 1));
    return true;
}

bool UI_Dev::MoveOrder(std::string_view text) {
    const auto wave = WholeNumber(text);
    if (!wave) return false;
    const auto waves = LoadTable<OrderWaveDatabase>(OrderWaveDatabase::RESOURCE_PATH);
    OrderManager* orders = Main::Order();
    // The wave is looked up before LoadWave, so an unknown number leaves the current orders as
    // they are.
    if (!waves || !waves->HasWave(*wave) || !orders) {
        eng::Log::WarningF("[UI_Dev] there is no order wave {}", *wave);
        return false;
    }
    orders->LoadWave(*wave);
    return true;
}

bool UI_Dev::MoveChapter(std::string_view text) {
    const auto chapter = WholeNumber(text);
    DataManager* data = Main::Data();
    const MetaDataSO* meta = data ? data->MetaDataSo() : nullptr;
    // The signed test stands before the cast because -1 as uint32_t would read as 4294967295; it
    // also turns away 0, since chapters count from 1.
    if (!chapter || !meta || *chapter < 1 || uint32_t(*chapter) > meta->GetMaxChapter()) {
        eng::Log::WarningF("[UI_Dev] there is no chapter '{}'", text);
        return false;
    }
    MetaManager* decoration = Main::Meta();
    if (!decoration) {
        eng::Log::Warning("[UI_Dev] the decoration game is not running");
        return false;
    }
    decoration->MoveChapter(uint32_t(*chapter));
    return true;
}

void UI_Dev::ChangeBuildEffect() {
    // The flag is static, so the switch outlives this panel and a second press turns the animation
    // back on.
    MetaScene::IsBuildEffectOff = !MetaScene::IsBuildEffectOff;
}

void UI_Dev::LevelUpAllOrigins() {
    ItemManager* items = Main::Item();
    if (!items) return;
    // Runs the origins' own OnMerged step directly, without two items being merged on the board.
    for (const auto& origin : items->GetItems<ItemOrigin>())
        origin->OnMerged();
}

bool UI_Dev::AddMiniBoardItem() {
    GameContentsManager* contents = Main::GameContents();
    MiniBoardEventPrefs* prefs = Prefs::Get<MiniBoardEventPrefs>();
    // A missing contents manager is treated like None, so the one test below covers both cases.
    const MiniBoardEventType type = contents ? contents->CurrentEventType() : MiniBoardEventType::None;
    if (type == MiniBoardEventType::None || !prefs) return false;
    prefs->AddItemStorage(type, MINIBOARD_ITEM_LEVEL, 1);
    return true;
}

void UI_Dev::GoldZero() {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    DataManager* data = Main::Data();
    // Subtracts the whole balance through DataManager instead of writing the record: with 1200
    // gold the change is -1200.
    if (currency && data) data->AddGold(-currency->Gold().Value());
}

void UI_Dev::RemoveBoard() {
    if (ItemManager* items = Main::Item()) items->RemoveAll();
}

/*
 * Drives the bottom bar of the board: the inventory button with its fill gauge, and the texts and
 * buttons of the selected item. The OnItemSelect event leads to SetItemDesc, which clears the bar,
 * reads the selection from InputController and passes it by its concrete type to one of the Set
 * methods. Those write the texts and let UI_GameBottom_Buttons set up the matching buttons. The
 * inventory button refreshes its gauge by itself, from the inventory record's change event.
 */
#include "hud/UI_GameBottom.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/input/InputController.h"
#include "board/input/ItemController.h"
#include "board/model/Item.h"
#include "board/model/ItemConsume.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemMagicTool.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/views/ItemObject.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/GameBottomRules.h"
#include "hud/UI_GameBottom_Buttons.h"
#include "hud/UI_TopButtons.h"
#include "hud/UI_UnlockBubbleButtons.h"
#include "ui/UI_Text.h"
#include "ui/UiServices.h"

namespace {

std::string Text(LocaleTable table, std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    // Without a localization manager the key itself is shown.
    return locale ? locale->Get(table, key) : std::string(key);
}

} // namespace

// Inventory button.

float UI_InventoryButton::FillAmount(int count, int capacity) {
    // No capacity gives an empty gauge and avoids a division by zero. Otherwise 6 items of 8 give
    // 0.75, and 10 of 8 stay at 1.
    if (capacity <= 0) return 0;
    return std::clamp(float(count) / float(capacity), 0.0f, 1.0f);
}

bool UI_InventoryButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _fillImage = Extensions::FindChild<UI_Image>(GetGameObject(), "image_Fill");
    if (InventoryPrefs* prefs = Prefs::Get<InventoryPrefs>()) {
        // Removing first keeps a single subscription, so one inventory change refreshes the gauge
        // once.
        prefs->onInventoryChanged.Remove(this, &UI_InventoryButton::Set);
        prefs->onInventoryChanged.Add(this, &UI_InventoryButton::Set);
        _subscribed = true;
    }
    SetEvent(this, &UI_InventoryButton::OnClickButton);
    return true;
}

void UI_InventoryButton::Set() {
    Initialize();
    InventoryPrefs* prefs = Prefs::Get<InventoryPrefs>();
    if (_fillImage && prefs) _fillImage->SetFill(FillAmount(prefs->Count(), prefs->CurrentCapacity()));
}

void UI_InventoryButton::CheckUnlocked() {
    bool unlocked = true;
    // The hook decides when it is set; without one the button counts as unlocked.
    if (isInventoryUnlocked)
        unlocked = isInventoryUnlocked();
    else
        eng::Log::Info("[UI_InventoryButton] no inventory tutorial state: the button shows");
    GetGameObject()->SetActive(unlocked);
}

void UI_InventoryButton::OnClickButton() {
    if (openInventory)
        openInventory();
    else
        eng::Log::Warning("[UI_InventoryButton] no inventory popup to open");
}

void UI_InventoryButton::OnDestroy() {
    // The record is looked up again instead of being kept, as it may no longer exist when the
    // button is destroyed.
    if (_subscribed)
        if (InventoryPrefs* prefs = Prefs::Get<InventoryPrefs>())
            prefs->onInventoryChanged.Remove(this, &UI_InventoryButton::Set);
    UI_Button::OnDestroy();
}

// Bar.

bool UI_GameBottom::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _inventoryButton = Extensions::FindChild<UI_InventoryButton>(go, "button_Inventory");
    _titleText = Extensions::FindChild<UI_Text>(go, "text_Title");
    _descText = Extensions::FindChild<UI_Text>(go, "text_Desc");
    _infoButton = Extensions::FindChild<UI_Button>(go, "btn_Info");
    _gameBottomButtons = Extensions::FindChild<UI_GameBottom_Buttons>(go, "GameBottom_Buttons");
    if (auto* idle = Extensions::FindChild<UI_TopButtons>(go, "HUD_TopButtons"))
        _idleButtons = idle->GetGameObject();
    // Needs the children found above, and leaves the bar empty until an item is selected.
    DisposeAll();
    GameEvents::OnItemSelect.Remove(this, &UI_GameBottom::SetItemDesc);
    GameEvents::OnItemSelect.Add(this, &UI_GameBottom::SetItemDesc);
    // The callback is stored outside the bar and can outlast it, so it holds a weak reference and
    // answers with no rectangle once the bar is gone.
    eng::WeakRef<UI_GameBottom> self(this);
    ItemController::inventoryRect = [self]() -> std::optional<eng::Rect> {
        UI_GameBottom* bar = self.Get();
        return bar ? bar->InventoryRect() : std::nullopt;
    };
    return true;
}

std::optional<eng::Rect> UI_GameBottom::InventoryRect() const {
    // A button that is hidden, itself or through a parent, offers no rectangle.
    if (!_inventoryButton || !_inventoryButton->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
    const auto* rect = _inventoryButton->GetGameObject()->GetComponent<eng::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect();
}

UI_UnlockBubble_Dia* UI_GameBottom::BubbleButton() const {
    return _gameBottomButtons ? _gameBottomButtons->BubbleDiaButton() : nullptr;
}

void UI_GameBottom::Set() {
    Initialize();
    if (_inventoryButton) _inventoryButton->Set();
}

void UI_GameBottom::OnDisable() {
    GameEvents::OnItemSelect.Remove(this, &UI_GameBottom::SetItemDesc);
    UI::OnDisable();
}

void UI_GameBottom::OnDestroy() {
    GameEvents::OnItemSelect.Remove(this, &UI_GameBottom::SetItemDesc);
    UI::OnDestroy();
}

void UI_GameBottom::DisposeAll() {
    if (_titleText) _titleText->SetText("");
    if (_descText) _descText->SetText("");
    if (_infoButton) {
        // The handler belongs to the item shown before, so it goes together with the button.
        _infoButton->RemoveAllEvents();
        _infoButton->GetGameObject()->SetActive(false);
    }
    if (_gameBottomButtons) _gameBottomButtons->DisposeAll();
}

void UI_GameBottom::SetItemDesc(ItemObject*) {
    DisposeAll();
    // The event's argument is ignored: the controller's current object decides. With none, or with
    // a model that is not an Item, the bar stays cleared and the idle buttons return.
    ItemObject* view = InputController::CurrentObject();
    auto* item = view ? dynamic_cast<Item*>(view->Model()) : nullptr;
    // The booster and settings buttons give the bar's right end to the item's buttons while one is shown.
    if (_idleButtons) _idleButtons->SetActive(item == nullptr);
    if (!item) return;
    // A boxed item shows the box text alone, without title, info button or item buttons.
    if (item->Data() && item->Data()->state == ItemState::Box) {
        if (_descText) _descText->SetText(Text(LocaleTable::General, "desc_box"));
        return;
    }
    // While InputController holds a return object, the info button stays hidden.
    if (_infoButton && !InputController::ReturnObject()) {
        _infoButton->GetGameObject()->SetActive(true);
        // The item may be gone by the time the button is tapped; the weak pointer does not keep it
        // alive, and the tap then does nothing.
        std::weak_ptr<Item> kept = item->weak_from_this();
        _infoButton->SetEvent(this, [kept] {
            if (std::shared_ptr<Item> shown = kept.lock()) UiServices::ShowItemInformation(shown->Prop());
        });
    }
    // The first matching cast wins. An item of another type keeps an empty title and description,
    // with at most the info button.
    if (auto* normal = dynamic_cast<ItemNormal*>(item))
        SetNormal(normal);
    else if (auto* origin = dynamic_cast<ItemOrigin*>(item))
        SetOrigin(origin);
    else if (auto* tool = dynamic_cast<ItemMagicTool*>(item))
        SetMagicTool(tool);
    else if (auto* consume = dynamic_cast<ItemConsume*>(item))
        SetConsume(consume);
    else if (auto* quest = dynamic_cast<ItemCustomerQuest*>(item))
        SetCustomerQuest(quest);
}

void UI_GameBottom::SetTitle(const Item& item) {
    if (_titleText) _titleText->SetText(Text(LocaleTable::Item, fmt::format("item_group_{}", item.Group())));
}

void UI_GameBottom::SetLevelName(const Item& item, bool closeColor, std::string_view suffix) {
    if (!_descText) return;
    // The key joins group and value: group 3 at value 5 reads item_name_3_5.
    const std::string name =
        Text(LocaleTable::Item, fmt::format("item_name_{}_{}", item.Group(), item.Value()));
    _descText->SetText(GameBottomRules::LevelName(item.Value(), name, closeColor) + std::string(suffix));
}

void UI_GameBottom::SetNormal(ItemNormal* item) {
    // With a return object the undo message replaces title and level name; the item's buttons are
    // set up in both cases.
    if (InputController::ReturnObject()) {
        if (_descText) _descText->SetText(GameBottomRules::UndoText(Text(LocaleTable::General, "undo_msg")));
    } else {
        SetTitle(*item);
        // A frozen item has the freeze text added after its level name, others an empty suffix.
        SetLevelName(*item, true,
                     item->IsFrozen() ? Text(LocaleTable::General, "desc_freeze") : std::string());
    }
    if (_gameBottomButtons) _gameBottomButtons->SetNormal(item);
}

void UI_GameBottom::SetOrigin(ItemOrigin* item) {
    SetTitle(*item);
    SetLevelName(*item, false, "");
    if (_gameBottomButtons) _gameBottomButtons->SetOrigin(item);
}

void UI_GameBottom::SetMagicTool(ItemMagicTool* item) {
    SetTitle(*item);
    SetLevelName(*item, false, "");
    if (_gameBottomButtons) _gameBottomButtons->SetMagicTool(item);
}

void UI_GameBottom::SetConsume(ItemConsume* item) {
    SetTitle(*item);
    // The suffix follows the level name directly, so it brings its own separator.
    SetLevelName(*item, false, " / " + Text(LocaleTable::General, "item_desc_consume_item"));
    if (_gameBottomButtons) _gameBottomButtons->SetConsumable(item);
}

void UI_GameBottom::SetCustomerQuest(ItemCustomerQuest* item) {
    SetTitle(*item);
    SetLevelName(*item, false, "");
    if (_gameBottomButtons) _gameBottomButtons->SetCustomerQuest(item);
}

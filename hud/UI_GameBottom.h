#pragma once
/// The bar under the board: the selected item's title and description, its info button, its action
/// buttons, and the inventory button that is also the drop target for dragging items into the inventory.
#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "ui/UI.h"
#include "ui/UI_Button.h"

class Item;
class ItemConsume;
class ItemCustomerQuest;
class ItemMagicTool;
class ItemNormal;
class ItemObject;
class ItemOrigin;
class UI_GameBottom_Buttons;
class UI_Text;
class UI_UnlockBubble_Dia;

/// Shows how full the inventory is and opens the inventory.
class UI_InventoryButton : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_InventoryButton";
    /// Opens the inventory popup; unset: logged.
    static inline std::function<void()> openInventory;
    /// Whether the board tutorial step that unlocks the inventory is done; unset: logged, the button shows.
    static inline std::function<bool()> isInventoryUnlocked;

    bool Initialize() override;
    void Set();
    void CheckUnlocked();
    void OnClickButton();
    /// The fill share for count items in capacity places: 0..1, 0 without capacity.
    static float FillAmount(int count, int capacity);

protected:
    void Start() override {
        CheckUnlocked();
        Set();
    }
    void OnDestroy() override;

private:
    UI_Image* _fillImage = nullptr;
    bool _subscribed = false;
};

/// Redraws whenever the board's selection changes, for whatever is selected then (the event's item is not
/// read), so raising the event with no item refreshes the bar after a button changed the item.
class UI_GameBottom : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GameBottom";

    bool Initialize() override;
    void Set();
    void SetItemDesc(ItemObject* ignored);
    void DisposeAll();
    void SetNormal(ItemNormal* item);
    void SetOrigin(ItemOrigin* item);
    void SetMagicTool(ItemMagicTool* item);
    void SetConsume(ItemConsume* item);
    void SetCustomerQuest(ItemCustomerQuest* item);

    /// The inventory button's screen rectangle; none while the button is hidden or missing. The board's
    /// inventory drop test reads it from the bar initialised last.
    std::optional<eng::Rect> InventoryRect() const;
    UI_UnlockBubble_Dia* BubbleButton() const;
    UI_GameBottom_Buttons* Buttons() const { return _gameBottomButtons; }
    UI_Text* TitleText() const { return _titleText; }
    UI_Text* DescText() const { return _descText; }
    UI_Button* InfoButton() const { return _infoButton; }
    UI_InventoryButton* InventoryButton() const { return _inventoryButton; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetTitle(const Item& item);
    void SetLevelName(const Item& item, bool closeColor, std::string_view suffix);

    UI_InventoryButton* _inventoryButton = nullptr;
    UI_Text* _titleText = nullptr;
    UI_Text* _descText = nullptr;
    UI_Button* _infoButton = nullptr;
    UI_GameBottom_Buttons* _gameBottomButtons = nullptr;
    eng::GameObject* _idleButtons = nullptr;
};

/*
 * Shows the top item of an event's storage and moves it to the board one piece at a time. Set ties
 * the button to a board popup and takes the event type from it; taps, hold ticks and
 * OnMiniBoardUpdated then work from the stored prefs. The storage changes only after the board has
 * accepted the item, so a refused spawn costs the player nothing.
 */
#include "miniboard/screens/UI_MiniBoard_GenerateButton.h"

#include <memory>
#include <string>

#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Item.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

bool UI_MiniBoard_GenerateButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _iconImage = Extensions::FindChild<UI_Image>(GetGameObject(), "icon");
    _qtyText = Extensions::FindChild<UI_Text>(GetGameObject(), "qty");
    _prefs = Prefs::Get<MiniBoardEventPrefs>();
    SetEvent(this, &UI_MiniBoard_GenerateButton::OnButton);
    // The hold callback keeps a weak reference, so a tick that comes after the button is gone does
    // nothing.
    eng::WeakRef<UI_MiniBoard_GenerateButton> self(this);
    SetHoldEvent(
        [self] {
            if (UI_MiniBoard_GenerateButton* button = self.Get()) button->OnButton();
        },
        HOLD_DELAY, HOLD_INTERVAL);
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoard_GenerateButton::UpdateUI);
    GameEvents::OnMiniBoardUpdated.Add(this, &UI_MiniBoard_GenerateButton::UpdateUI);
    return true;
}

void UI_MiniBoard_GenerateButton::OnDestroy() {
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoard_GenerateButton::UpdateUI);
    UI_Button::OnDestroy();
}

void UI_MiniBoard_GenerateButton::Set(UI_MiniBoard_Board* board) {
    Initialize();
    _uiBoard = board;
    // Without a board the type is None, and UpdateUI then leaves the icon and count as they were.
    _type = board ? board->CurrentType() : MiniBoardEventType::None;
    UpdateUI();
}

void UI_MiniBoard_GenerateButton::UpdateUI() {
    if (!_prefs || _type == MiniBoardEventType::None) return;
    const auto [level, count] = _prefs->GetHighestValueCount(_type);
    if (_iconImage) _iconImage->SetSprite(GameResLoader::BoardItem(int(_type), level));
    if (_qtyText) _qtyText->SetText(std::to_string(count));
}

void UI_MiniBoard_GenerateButton::OnButton() {
    UI_MiniBoard_Board* popup = _uiBoard.Get();
    MiniBoard_Board* board = popup ? popup->MiniBoard() : nullptr;
    if (!board || !popup->IsSetUp() || !_prefs || !_prefs->CanRemoveHighestItem(_type)) return;
    // Read before the removal below: once the last piece of level 5 is taken out, the same lookup
    // would give a lower level.
    const int level = _prefs->GetHighestValueCount(_type).first;
    auto data = std::make_shared<ItemData>();
    data->group = int(_type);
    data->value = level;
    data->type = ItemType::MiniBoard;
    data->state = ItemState::Normal;
    std::shared_ptr<MiniBoard_Item> item;
    MiniBoard_Cell* cell = nullptr;
    if (!board->TrySpawnItem({0, 0}, std::move(data), item, cell)) return;
    _prefs->RemoveHighestItemFromStorage(_type);
    // The flight starts at the button's own position and is not awaited, so the count below
    // changes at once.
    board->PlaySpawnAnimationAsync(item, cell, GetTransform().Position())
        .Forget("MiniBoard_Board.PlaySpawnAnimationAsync");
    UpdateUI();
}

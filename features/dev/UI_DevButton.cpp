/*
 * Places a button on a shared overlay object and handles its two clicks. Initialize finds or
 * creates the overlay, and Set then moves the button under it, which is why Set initializes first.
 * One click opens the developer popup, the other walks the current orders and offers the board a
 * new item for each one they require. Both look up their managers at click time and give up
 * quietly when one they need is absent.
 */
#include "features/dev/UI_DevButton.h"

#include <memory>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/orders/Order.h"
#include "board/orders/OrderManager.h"
#include "board/scene/GameScene.h"
#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/ItemData.h"
#include "data/ItemDataSO.h"
#include "data/OrderProperty.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "features/dev/UI_Dev.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Utilities.h"
#include "ui/UIManager.h"

bool UI_DevButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    _orderButton = Utilities::FindChild<UI_Button>(this, "button_Order");
    eng::GameObject* overlay = eng::GameObject::Find(OVERLAY);
    // An overlay already in the scene is reused. Without a template nothing is created, _overlayUI
    // stays null and Set leaves the button under its present parent.
    if (!overlay && eng::Prefabs::GetTemplate(OVERLAY)) overlay = eng::Prefabs::Instantiate(OVERLAY);
    _overlayUI = overlay ? &overlay->GetTransform() : nullptr;
    SetEvent(this, &UI_DevButton::OnButton);
    if (_orderButton) _orderButton->SetEvent(this, &UI_DevButton::OnOrderButton);
    return true;
}

void UI_DevButton::Set() {
    Initialize();
    eng::Transform& t = GetTransform();
    if (_overlayUI) t.SetParent(_overlayUI, false);
    // Scale and anchored position are relative to the parent, so they are written after the move
    // to the overlay.
    t.SetLocalScale({1, 1, 1});
    if (auto* rect = GetGameObject()->GetComponent<eng::RectTransform>()) rect->SetAnchoredPosition(POSITION);
}

void UI_DevButton::OnButton() {
    if (UIManager* ui = Main::UI()) ui->OpenPopup<UI_Dev>();
}

void UI_DevButton::OnOrderButton() {
    SceneManagerEx* scenes = Main::Scene();
    // The order items belong on the board, so a click in another scene ends here.
    if (!scenes || !dynamic_cast<GameScene*>(scenes->Current())) return;
    BoardManager* boards = Main::Board();
    Board* board = boards ? boards->GetBoard() : nullptr;
    OrderManager* orders = Main::Order();
    DataManager* data = Main::Data();
    const ItemDataSO* items = data ? data->ItemDataSo() : nullptr;
    if (!board || !orders) return;
    // A copy: placing items may complete and replace orders.
    const std::vector<std::shared_ptr<Order>> current = orders->Orders();
    for (const auto& order : current)
        for (const MergeItemProperty& required : order->Prop().mergeItems) {
            // A new object per required item: sharing one would tie several board items to the
            // same state.
            auto item = std::make_shared<ItemData>();
            item->group = required.Group;
            item->value = required.Value;
            const BoardItemProperty* row =
                items ? items->GetProperty(required.Group, required.Value) : nullptr;
            // Without a table or a matching row the type keeps its default and the item is still
            // offered to the board.
            if (row) item->type = row->itemType;
            item->state = ItemState::Normal;
            // The result is not looked at, so an item that finds no place does not stop the ones
            // after it.
            board->TrySpawnItem({0, 0}, item);
        }
}

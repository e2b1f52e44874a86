/*
 * Lets a magic tool be dragged onto another item and spent on it. CanMerge decides whether a drop
 * is accepted, PerformMergeAsync chooses between an ordinary merge and the tool effect, and
 * PerformMagicTool destroys the tool and picks the effect by tool type. Dragging a usable tool
 * raises OnMagicToolDrag with the tool; ending, cancelling or using it raises the same event with
 * null, so a listener sees both a start and an end.
 */
#include "board/input/ItemMagicToolController.h"

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemMagicTool.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/views/BoardToast.h"
#include "board/views/ItemObject.h"
#include "board/views/ParticleEffects.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"

namespace {

std::string KrName(const Item* item) {
    LocalizationManager* locale = Main::Locale();
    // Without a locale manager or an item the name is empty, so the analytics events still go out
    // with a blank name.
    return locale && item ? locale->GetItemNameKr(item->Group(), item->Value()) : std::string();
}

} // namespace

ItemMagicTool* ItemMagicToolController::Tool() const {
    return dynamic_cast<ItemMagicTool*>(GetItem());
}

bool ItemMagicToolController::IsUsableItem() const {
    ItemMagicTool* tool = Tool();
    if (!tool) return false;
    return tool->Value() >= USABLE_LEVEL || tool->ToolType() == MagicToolType::Joker ||
           tool->ToolType() == MagicToolType::Opener;
}

void ItemMagicToolController::BeginDrag() {
    if (!ActiveInput || !GetItemObject() || !CanDrag()) return;
    ItemController::BeginDrag();
    if (IsUsableItem()) GameEvents::OnMagicToolDrag.Raise(Tool());
}

void ItemMagicToolController::EndDrag() {
    if (!_isDragging) return;
    // Read before the base call, so the closing event is still raised if ending the drag changes
    // the held item and Tool() no longer finds the tool.
    const bool usable = IsUsableItem();
    ItemController::EndDrag();
    if (usable) GameEvents::OnMagicToolDrag.Raise(nullptr);
}

void ItemMagicToolController::CancelPress() {
    // A press that never became a drag raised no opening event, so cancelling it raises no closing
    // one. Both flags are read before the base call can change them.
    const bool marked = _isDragging && IsUsableItem();
    ItemController::CancelPress();
    if (marked) GameEvents::OnMagicToolDrag.Raise(nullptr);
}

bool ItemMagicToolController::CanMerge(const Item* item1, const Item* item2, bool needAlert) const {
    // The ordinary merge rule wins: a pair it accepts never reaches the tool checks below.
    if (ItemController::CanMerge(item1, item2, needAlert)) return true;
    ItemMagicTool* tool = Tool();
    // The effect works in one direction only. item1 must be this controller's own tool, so another
    // item dropped onto the tool is refused here.
    if (!tool || item1 != tool || !item2 || !item2->CanDrag() || !IsUsableItem()) return false;
    if (tool->ToolType() == MagicToolType::Scissors) {
        Board* board = tool->GetBoard() ? tool->GetBoard() : GetBoard();
        // Scissors ask for two bonus items while the target stays on the board, so more than one
        // cell must be free: with 1 empty cell the drop is refused, with 2 the tool's own test
        // decides.
        if (board && board->GetEmptyCellCount() > 1) return tool->CanMerge(item2);
        if (needAlert) {
            BoardToast::ShowMessage("game_msg_full", TOAST_ORDER);
            if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::FullBoard);
        }
        return false;
    }
    return tool->CanMerge(item2);
}

eng::Task<> ItemMagicToolController::PerformMergeAsync(std::shared_ptr<Item> existingItem) {
    // CanMerge answers true for both a merge and a tool effect without saying which, so the base
    // rule is asked again here, with alerts off because the drop was already judged.
    if (ItemController::CanMerge(GetItem(), existingItem.get(), false)) {
        co_await ItemController::PerformMergeAsync(existingItem);
        co_return;
    }
    PerformMagicTool(std::move(existingItem));
}

// Taking the target by value keeps it alive through the effect, which gets only a raw pointer. A
// missing tool, view or target returns before anything is spent.
void ItemMagicToolController::PerformMagicTool(std::shared_ptr<Item> target) {
    ItemMagicTool* tool = Tool();
    ItemObject* view = GetItemObject();
    if (!tool || !view || !target) return;
    // Keeps the tool object valid until the method returns. Position, type and level are copied
    // out now because the effects run after the tool has been destroyed.
    std::shared_ptr<Item> keepTool = tool->shared_from_this();
    const eng::Vec3 from = view->GetTransform().Position();
    const MagicToolType type = tool->ToolType();
    const int level = tool->Value();
    ParticleEffects::Spawn("MergeEffect", from);
    Haptic::Weak();
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::MagicTool);
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        props["magic_tool_type"] = Enums::ToString(type);
        props["item_id"] = KrName(tool);
        props["item_grade"] = int32_t(level);
        props["target_item"] = KrName(target.get());
        props["target_value"] = int32_t(target->Value());
        events->SendEvent("te_magic_tool_performed", props);
    }
    DestroyItemWithEffect(tool);
    // The used-up tool is no longer the selection.
    InputController::ResetCurrentItem(view);
    switch (type) {
    case MagicToolType::Stamp:
        PerformStamp(target.get(), from);
        break;
    case MagicToolType::Scissors:
        PerformScissors(target.get(), from);
        break;
    case MagicToolType::Clock:
        PerformClock(target.get(), level);
        break;
    case MagicToolType::Dart:
        PerformDart(target.get());
        break;
    case MagicToolType::Joker:
        PerformJoker(target.get());
        break;
    case MagicToolType::Opener:
        PerformOpener(target.get());
        break;
    default:
        break;
    }
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->Action(GameActionType::USE_MAGICITEM, "", 1);
    // EndDrag raises null as well, so a listener may be told twice that the same drag is over.
    GameEvents::OnMagicToolDrag.Raise(nullptr);
}

void ItemMagicToolController::PerformStamp(Item* target, eng::Vec3 from) {
    if (!dynamic_cast<ItemNormal*>(target) && !dynamic_cast<ItemCustomerQuest*>(target)) {
        eng::Log::Error("error stamp");
        return;
    }
    // The bonus repeats the target's own group and value: stamping a level 5 item asks for another
    // level 5 item of that group.
    SpawnBonus(target, GetItemData(target->Group(), target->Value()), from);
}

void ItemMagicToolController::PerformScissors(Item* target, eng::Vec3 from) {
    // The downgrade must come first because the loop reads the value it leaves behind. If it takes
    // the target from level 5 to 4, two level 4 items are requested.
    target->OnDowngrade();
    for (int i = 0; i < 2; ++i)
        SpawnBonus(target, GetItemData(target->Group(), target->Value()), from);
}

void ItemMagicToolController::PerformClock(Item* target, int toolLevel) {
    auto* origin = dynamic_cast<ItemOrigin*>(target);
    // The level checks guard the table index, since level 1 reads slot 0 and level 6 reads slot 5.
    // A level 4 clock adds 50 charges and a level 6 clock 225. A target without a battery is left
    // unchanged.
    if (!origin || !origin->Battery() || toolLevel < 1 || toolLevel > int(CHARGE_COUNT.size())) return;
    origin->Battery()->Charge(CHARGE_COUNT[size_t(toolLevel - 1)]);
}

void ItemMagicToolController::PerformDart(Item* target) {
    target->SetBubble(nullptr);
}

void ItemMagicToolController::PerformJoker(Item* target) {
    target->OnMerged();
    // The view is fetched after OnMerged, so a view replaced by the merge is the one animated. It
    // grows from nothing to full size, and the link ties the tween to the view's object.
    if (ItemObject* view = target->GetItemObject()) {
        eng::Transform& t = view->GetTransform();
        t.SetLocalScale({0, 0, 0});
        eng::Tweens::Scale(t, 1.0f, JOKER_SCALE_DURATION)
            .SetEase(eng::Ease::OutBack)
            .SetLink(view->GetGameObject());
    }
}

void ItemMagicToolController::PerformOpener(Item* target) {
    auto* origin = dynamic_cast<ItemOrigin*>(target);
    if (!origin) return;
    // Installs a new unlock record instead of editing the current one, so a holder of the old
    // record sees no change.
    auto unlock = std::make_shared<OriginUnlockData>();
    unlock->isLocked = false;
    unlock->unlockFinishTime = 0;
    origin->SetUnlock(unlock);
    if (EventManager* events = Main::Event()) {
        sdk::Properties props;
        props["item_id"] = KrName(origin);
        props["item_grade"] = int32_t(origin->Value());
        props["unlock_type"] = "magic_opener";
        events->SendEvent("te_item_lock", props);
    }
    // Raised after SetUnlock, so a listener that looks at the origin reads the new lock state.
    GameEvents::OnItemSelect.Raise(nullptr);
}

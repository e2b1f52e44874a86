/*
 * Decides which targets a magic tool may be dropped on. CanMerge narrows step by step: the target
 * must be open to merging, an equal tool then passes at once, and for other targets
 * IsMergeableTarget holds the kind against the tool type before the level limit is applied. The
 * tool type comes from the item's group and is fixed at construction.
 */
#include "board/model/ItemMagicTool.h"

#include "board/model/ItemCustomerQuest.h"
#include "board/model/ItemNormal.h"
#include "board/model/ItemOrigin.h"
#include "board/views/ItemMagicToolObject.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"

namespace {
constexpr int LOWEST_LIMITED_LEVEL = 4;
constexpr int HIGHEST_LIMITED_LEVEL = 6;
} // namespace

ItemMagicToolObject* ItemMagicTool::Object() const {
    return dynamic_cast<ItemMagicToolObject*>(GetItemObject());
}

void ItemMagicTool::Construct(Cell* cell, std::shared_ptr<ItemData> data) {
    Item::Construct(cell, std::move(data));
    const int group = Group();
    // The group number doubles as the tool type. A group outside Stamp to Opener becomes None,
    // which suits no target in IsMergeableTarget.
    _toolType = group >= int(MagicToolType::Stamp) && group <= int(MagicToolType::Opener)
                    ? MagicToolType(group)
                    : MagicToolType::None;
}

void ItemMagicTool::SetBubble(std::shared_ptr<BubbleData> data) {
    Item::SetBubble(std::move(data));
    // There is no view yet when the base construction calls this override, hence the test.
    if (ItemMagicToolObject* view = Object()) view->UpdateObject();
}

void ItemMagicTool::GenerateObject() {
    ObjectManager* objects = Main::Object();
    SetItemObject(objects ? objects->Instantiate<ItemMagicToolObject>() : nullptr);
    SetObject();
}

void ItemMagicTool::SetObject() {
    if (ItemMagicToolObject* view = Object()) view->Set(this);
}

bool ItemMagicTool::CanMerge(const IItem* target) const {
    if (!target || !target->CanMerge()) return false;
    // Equal tools need the same group and value and skip the level limit; two unequal tools go on
    // to IsMergeableTarget, which refuses them.
    if (auto* tool = dynamic_cast<const ItemMagicTool*>(target))
        if (tool->Group() == Group() && tool->Value() == Value()) return true;
    if (!IsMergeableTarget(target)) return false;
    // Customer-quest items count as level 0 here, so the limit does not stop them.
    return GetMaxTargetLevel() >= GetTargetLevel(target);
}

bool ItemMagicTool::IsMergeableTarget(const IItem* target) const {
    if (!target) return false;
    // Comes before the tests on kind, so that a bubbled item is judged by its bubble and not as a
    // normal item or generator.
    if (target->IsBubble()) return _toolType == MagicToolType::Dart;
    const bool copiesOrRaises = _toolType == MagicToolType::Stamp || _toolType == MagicToolType::Joker;
    if (auto* normal = dynamic_cast<const ItemNormal*>(target)) {
        if (_toolType == MagicToolType::Scissors) return normal->Value() > 1;
        return copiesOrRaises;
    }
    if (auto* quest = dynamic_cast<const ItemCustomerQuest*>(target)) {
        // Cutting a level-1 item would add two pieces while the item itself cannot go lower.
        if (_toolType == MagicToolType::Scissors) return quest->Value() > 1;
        return copiesOrRaises;
    }
    if (auto* origin = dynamic_cast<const ItemOrigin*>(target)) {
        // An Opener needs a locked generator and a Clock one that can spawn; the other tools fall
        // through to false.
        if (_toolType == MagicToolType::Opener) return origin->IsLocked();
        if (_toolType == MagicToolType::Clock) return origin->CanSpawn();
    }
    return false;
}

int ItemMagicTool::GetTargetLevel(const IItem* target) {
    if (auto* normal = dynamic_cast<const ItemNormal*>(target)) return normal->Value();
    if (auto* origin = dynamic_cast<const ItemOrigin*>(target)) return origin->Value();
    return 0;
}

int ItemMagicTool::GetMaxTargetLevel() const {
    if (_toolType == MagicToolType::Stamp || _toolType == MagicToolType::Scissors ||
        _toolType == MagicToolType::Dart) {
        const int level = Value();
        // Level 4 reaches targets up to level 6, level 5 up to 8 and level 6 up to 10. Outside 4
        // to 6 the limit is 0, which only targets that count as level 0 can meet.
        return level >= LOWEST_LIMITED_LEVEL && level <= HIGHEST_LIMITED_LEVEL ? 2 * level - 2 : 0;
    }
    return INT_MAX;
}

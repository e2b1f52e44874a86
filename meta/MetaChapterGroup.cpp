/*
 * Turns a group's table row into spots, decides whether the group shows, and settles its
 * completion. SetObject matches the row's spot ids with the views under the bound object and
 * builds a spot for each match. From then on visibility, focus and completion are answered by
 * asking those spots whether they are purchased. Once the last one is, the rewards go to the
 * player's data first, and the scene is told afterwards so that it can advance the saved progress.
 */
#include "meta/MetaChapterGroup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/MetaDataSO.h"
#include "data/MetaProperty.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterGroupObject.h"
#include "meta/MetaChapterScene.h"
#include "meta/MetaDecoItem.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaManager.h"
#include "meta/MetaPurchaseBtn.h"
#include "meta/MetaScene.h"

MetaChapterGroup::MetaChapterGroup(MetaChapterScene* scene, uint32_t group) : _scene(scene), _group(group) {
    if (const MetaDataSO* table = MetaManager::Table())
        _prop = table->GetGroup(scene->Chapter(), scene->Scene(), group);
}

MetaChapterGroup::~MetaChapterGroup() = default;

void MetaChapterGroup::SetObject(MetaChapterGroupObject* view) {
    _object = view;
    view->Initialize();
    view->SetGroup(this);
    const auto& decoViews = view->DecoItems();
    const size_t expected = _prop ? _prop->decoItems.size() : 0;
    // Equal counts alone do not prove a match. With ids 1 and 2 in the table and views 1 and 3,
    // both sides count two, and the lookup of 2 below is what throws.
    if (decoViews.size() != expected) {
        eng::Log::Error("[MetaChapterGroup] Chapter Deco count not match");
        _completionProcessed = IsCompleted();
        return;
    }
    if (_prop) {
        for (uint32_t id : _prop->decoItems) {
            auto it = decoViews.find(id);
            if (it == decoViews.end())
                throw std::out_of_range(
                    fmt::format("group view {} has no spot {}", view->GetGameObject()->GetName(), id));
            MetaDecoItemObject* decoView = it->second.Get();
            if (!decoView) {
                eng::Log::ErrorF("[MetaChapterGroup] Deco item {} not found", id);
                _completionProcessed = IsCompleted();
                return;
            }
            _decoItems.push_back(std::make_unique<MetaDecoItem>(this, id));
            _decoItems.back()->SetObject(decoView);
        }
    }
    // A group already bought when it is built counts as paid, so loading it does not grant its
    // rewards again.
    _completionProcessed = IsCompleted();
    Show();
}

void MetaChapterGroup::Show() {
    MetaChapterGroupObject* view = _object.Get();
    if (!view) return;
    bool shown = IsCompleted();
    if (!shown) {
        MetaManager* meta = Main::Meta();
        MetaChapter* current = meta ? meta->Chapter() : nullptr;
        // With saved group 2, groups 1 and 2 show and group 3 stays hidden unless completed.
        // Without a chapter the saved number is taken as 1.
        shown = (current ? current->CurrentGroup() : 1) >= _group;
    }
    view->Show(shown);
}

bool MetaChapterGroup::IsCompleted() {
    if (_isCompleted) return true;
    // The list must be filled before this is asked: an empty one answers true, and that answer is
    // kept.
    for (const auto& deco : _decoItems)
        if (!deco->IsPurchased()) return false;
    _isCompleted = true;
    return true;
}

MetaDecoItem* MetaChapterGroup::FocusedDeco() const {
    for (const auto& deco : _decoItems)
        if (!deco->IsPurchased()) return deco.get();
    return nullptr;
}

bool MetaChapterGroup::CheckAndProcessCompletion(MetaDecoItem* deco) {
    bool known = false;
    for (const auto& own : _decoItems)
        if (own.get() == deco) known = true;
    // A spot of another group, or a group already paid, ends here before anything is granted.
    if (!known || _completionProcessed) return false;
    for (const auto& own : _decoItems)
        if (!own->IsPurchased()) return false;
    // Both flags are set before rewards and scene are touched, so a repeated call during either
    // cannot pay twice.
    _isCompleted = true;
    _completionProcessed = true;

    std::vector<RewardItem> rewards;
    const MetaDataSO* table = MetaManager::Table();
    const MetaProperty* row =
        table ? table->GetCurrentGroup(_scene->Chapter(), _scene->Scene(), _group) : nullptr;
    if (row) rewards = row->rewardItems;
    if (DataManager* data = Main::Data())
        for (const RewardItem& reward : rewards)
            data->AddRewardItem(reward);
    // The scene gets the list of paid rewards because its own completion event reports them.
    _scene->CheckAndProcessSceneCompletion(this, rewards);
    return true;
}

void MetaChapterGroup::PlayFocusDecoAnimation(bool immediate) {
    if (IsCompleted()) return;
    MetaDecoItem* deco = FocusedDeco();
    if (!deco) return;
    eng::Vec2 target{0, 0};
    MetaDecoItemObject* view = deco->Object();
    MetaPurchaseBtn* button = view ? view->PurchaseBtn() : nullptr;
    // Without a view or button the target stays at the origin, and the camera still moves there.
    if (button) target = button->GetTransform().Position().XY();
    MetaScene* scene = MetaScene::Current();
    MetaInputController* camera = scene ? scene->MetaController() : nullptr;
    if (!camera) return;
    if (immediate) {
        camera->MoveToImmediate(target);
        camera->SetZoomImmediate(FOCUS_ZOOM);
    } else {
        camera->FocusTo(target, FOCUS_ZOOM, FOCUS_MOVE_DURATION, FOCUS_ZOOM_DURATION).Forget("group focus");
    }
}

MetaChapterGroupObject* MetaChapterGroup::Object() const {
    return _object.Get();
}

/*
 * Builds a scene's groups from the table and moves the saved progress on as they finish. SetObject
 * creates one group for each table entry and binds it to the view with the same number. A finished
 * group reports back through CheckAndProcessSceneCompletion, which either advances the saved group
 * and reveals the next one, or advances the saved scene and passes the completion up to the
 * chapter. The order there matters, because visibility is worked out from the saved numbers.
 */
#include "meta/MetaChapterScene.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/Prefs/MetaPrefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterGroup.h"
#include "meta/MetaChapterGroupObject.h"
#include "meta/MetaChapterSceneObject.h"
#include "meta/MetaManager.h"

MetaChapterScene::MetaChapterScene(MetaChapter* chapter, uint32_t scene)
    : _chapter(chapter), _scene(scene), _prefs(MetaManager::Record()) {
    if (const MetaDataSO* table = MetaManager::Table())
        _sceneProps = table->GetScenePropDic(Chapter(), scene);
}

MetaChapterScene::~MetaChapterScene() = default;

uint32_t MetaChapterScene::Chapter() const {
    return _chapter ? _chapter->Chapter() : 0;
}

void MetaChapterScene::SetObject(MetaChapterSceneObject* view) {
    _object = view;
    view->Initialize();
    view->SetScene(this);
    const auto& groupViews = view->GroupObjects();
    for (const auto& [number, rows] : _sceneProps) {
        auto it = groupViews.find(number);
        if (it == groupViews.end())
            throw std::out_of_range(
                fmt::format("scene view {} has no group {}", view->GetGameObject()->GetName(), number));
        MetaChapterGroupObject* groupView = it->second.Get();
        if (!groupView) {
            eng::Log::ErrorF("[MetaChapterScene] Property {} Object has not been set", number);
            return;
        }
        _groups.push_back(std::make_unique<MetaChapterGroup>(this, number));
        _groups.back()->SetObject(groupView);
    }
    // Asked only after the groups are built, since IsCompleted answers true for an empty list and
    // keeps that answer. A scene already done is marked here so that it does not advance the
    // record again.
    _completionProcessed = IsCompleted();
    Show();
}

void MetaChapterScene::Show() {
    if (MetaChapterSceneObject* view = _object.Get()) {
        bool shown = IsCompleted();
        if (!shown) {
            MetaManager* meta = Main::Meta();
            MetaChapter* current = meta ? meta->Chapter() : nullptr;
            // With saved scene 2, scenes 1 and 2 show and scene 3 waits. Without a chapter the
            // saved number is taken as 1.
            shown = (current ? current->CurrentScene() : 1) >= _scene;
        }
        view->Show(shown);
    }
    for (const auto& group : _groups)
        group->Show();
}

bool MetaChapterScene::IsCompleted() {
    if (_isCompleted) return true;
    for (const auto& group : _groups)
        if (!group->IsCompleted()) return false;
    _isCompleted = true;
    return true;
}

MetaChapterGroup* MetaChapterScene::FocusedGroup() {
    if (_groups.empty()) throw std::out_of_range(fmt::format("scene {} has no groups", _scene));
    // Groups are tried in table order, the order in which they were built.
    for (const auto& group : _groups)
        if (!group->IsCompleted()) return group.get();
    return _groups.front().get();
}

void MetaChapterScene::FocusGroup(bool immediate) {
    if (MetaChapterGroup* group = FocusedGroup()) group->PlayFocusDecoAnimation(immediate);
}

void MetaChapterScene::CheckAndProcessSceneCompletion(MetaChapterGroup* group,
                                                      const std::vector<RewardItem>& rewards) {
    bool known = false;
    for (const auto& own : _groups)
        if (own.get() == group) known = true;
    // Only a group of this scene that is really done may move the progress.
    if (!known || !group->IsCompleted()) return;
    // A scene completes once: a second report moves nothing.
    if (_completionProcessed) return;

    bool all = true;
    for (const auto& own : _groups)
        if (!own->IsCompleted()) all = false;
    if (all) {
        _isCompleted = true;
        _completionProcessed = true;
        // The record advances before the chapter hears of it: the chapter shows its scenes again,
        // and each compares its number with the saved scene.
        if (_prefs) _prefs->AdvanceScene();
        if (_chapter) _chapter->OnSceneCompleted(this);
        // Sent after the chapter has handled the completion, so the chapter flag in the event is
        // read from the record as it stands afterwards.
        SendSceneCompletedEvent(rewards);
        return;
    }
    // Without a record the next number is simply one higher, so group 1 is followed by 2. If no
    // group carries the number, nothing is shown.
    const uint32_t next = _prefs ? _prefs->AdvanceGroup() : group->Group() + 1;
    for (const auto& own : _groups)
        if (own->Group() == next) own->Show();
}

void MetaChapterScene::SendSceneCompletedEvent(const std::vector<RewardItem>& rewards) {
    EventManager* events = Main::Event();
    if (!events) return;
    sdk::Properties properties = sdk::Properties::object();
    properties["completed_scene_id"] = _scene;
    // Reported as false when there is no record to ask.
    properties["is_chapter_completed"] = _prefs ? _prefs->IsChapterCompleted(Chapter()) : false;
    properties["chapter_completion_rewards_info"] = events->GetRewardsArray(rewards);
    events->SendEvent(SCENE_COMPLETED_EVENT, properties);
}

MetaChapterSceneObject* MetaChapterScene::Object() const {
    return _object.Get();
}

/*
 * Runs one chapter: its view, its scenes and its completion. The constructor records the chapter's
 * start and reads its rows; GenerateObject must follow, since it builds the view and fills the
 * scene list that focusing depends on. Scene completions come in through OnSceneCompleted, and
 * once the last scene is done the saved chapter advances and one analytics event is sent. The view
 * is held weakly and destroyed by OnRemoved.
 */
#include "meta/MetaChapter.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/Main.h"
#include "meta/MetaChapterObject.h"
#include "meta/MetaChapterScene.h"
#include "meta/MetaChapterSceneObject.h"
#include "meta/MetaManager.h"

namespace {
// A tick is 100 nanoseconds; a double keeps fractions, so 15,000,000 ticks give 1.5 seconds.
constexpr double TICKS_PER_SECOND = 10'000'000.0;
}

MetaChapter::MetaChapter(uint32_t chapter) : _chapter(chapter), _prefs(MetaManager::Record()) {
    // Done at construction, so that the completion event has a starting point to count from.
    if (_prefs) _prefs->SetChapterStart(chapter);
    if (const MetaDataSO* table = MetaManager::Table()) _chapterProps = table->GetChapterPropDic(chapter);
}

// Defined here because destroying the owned scenes needs the full MetaChapterScene type.
MetaChapter::~MetaChapter() = default;

uint32_t MetaChapter::CurrentScene() const {
    return _prefs ? _prefs->Scene().Value() : 1;
}

uint32_t MetaChapter::CurrentGroup() const {
    return _prefs ? _prefs->Group().Value() : 1;
}

void MetaChapter::GenerateObject() {
    ObjectManager* objects = Main::Object();
    MetaChapterObject* view =
        objects ? objects->Instantiate<MetaChapterObject>(TEMPLATE_PREFIX + std::to_string(_chapter))
                : nullptr;
    if (!view) throw std::runtime_error(fmt::format("no view for chapter {}", _chapter));
    // Kept before the checks below, so OnRemoved can still destroy a view whose scenes weren't
    // built.
    _object = view;
    view->Set(this);

    const auto& sceneViews = view->SceneObjects();
    // Equal counts here, plus the lookup of each row's number below, mean the view and the table
    // name the same scenes.
    if (sceneViews.size() != _chapterProps.Size()) {
        eng::Log::Error("[MetaChapter] Prefab " + view->GetGameObject()->GetName() +
                        " does not have the same number of chapter properties");
        return;
    }
    for (const auto& [number, rows] : _chapterProps) {
        auto it = sceneViews.find(number);
        if (it == sceneViews.end())
            throw std::out_of_range(
                fmt::format("chapter view {} has no scene {}", view->GetGameObject()->GetName(), number));
        MetaChapterSceneObject* sceneView = it->second.Get();
        if (!sceneView) {
            eng::Log::ErrorF("[MetaChapter] Property {} Object has not been set", number);
            return;
        }
        _scenes.push_back(std::make_unique<MetaChapterScene>(this, number));
        _scenes.back()->SetObject(sceneView);
    }

    // A saved chapter past this one means it was finished: with 3 saved, chapter 2 plays its end
    // timeline. Otherwise the view gets the name of the current group, such as 02_03 for scene 2,
    // group 3.
    if (_prefs && _prefs->Chapter().Value() > _chapter) {
        view->PlayAnimation(END_TIMELINE, END_TIMELINE_START).Forget("MetaChapter end timeline");
    } else {
        view->StopAnimation(fmt::format("{:02}_{:02}", CurrentScene(), CurrentGroup()));
    }
}

MetaChapterScene* MetaChapter::FocusedScene() const {
    // An empty list has no front element to fall back on, so it is refused before the search.
    if (_scenes.empty()) throw std::out_of_range(fmt::format("chapter {} has no scenes", _chapter));
    for (const auto& scene : _scenes)
        if (!scene->IsCompleted()) return scene.get();
    // Every scene is complete here, so the first one serves as the focus.
    return _scenes.front().get();
}

void MetaChapter::FocusCurrentScene(bool immediate) {
    FocusedScene()->FocusGroup(immediate);
}

void MetaChapter::OnSceneCompleted(MetaChapterScene* scene) {
    bool known = false;
    for (const auto& own : _scenes)
        if (own.get() == scene) known = true;
    if (!known || !scene->IsCompleted()) return;
    // A chapter completes once: a second report pays nothing and leaves the frontier.
    if (_isCompleted) return;

    bool all = true;
    for (const auto& own : _scenes)
        if (!own->IsCompleted()) all = false;
    // While a scene is still incomplete, all of them are shown again, not just the one that
    // reported.
    if (!all) {
        for (const auto& own : _scenes)
            own->Show();
        return;
    }
    _isCompleted = true;
    // Without a record the next number is only computed, 4 giving 5, and no event is sent.
    const uint32_t next = _prefs ? _prefs->AdvanceChapter() : _chapter + 1;
    SendChapterCompleteEvent(next);
}

void MetaChapter::SendChapterCompleteEvent(uint32_t nextChapter) {
    EventManager* events = Main::Event();
    if (!events || !_prefs) return;
    const std::optional<InfoSnapShot> info = _prefs->GetChapterCumulativeInfo(_chapter);
    // Without a snapshot (never the case: the constructor takes one) the counters are sent as 0.
    const InfoSnapShot totals = info.value_or(InfoSnapShot{});
    const MetaDataSO* table = MetaManager::Table();
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    const uint32_t level = play ? play->Level().Value() : 0;

    sdk::Properties properties = sdk::Properties::object();
    properties["completed_chapter_id"] = _chapter;
    properties["chapter_play_duration_sec"] = double(totals.startTicks) / TICKS_PER_SECOND;
    properties["total_magnifiers"] = int32_t(_prefs->GetChapterDecoTotalCount(_chapter));
    properties["total_merges_in_chapter"] = int32_t(totals.mergeCount);
    properties["total_energy_consumed"] = int64_t(totals.usedEnergy);
    // Named "earned", valued as the gold spent since the chapter started.
    properties["total_gold_earned"] = int64_t(totals.usedGold);
    properties["total_exp_earned"] = int32_t(totals.expCount);
    properties["ad_watch_count_in_chapter"] = int32_t(totals.adCount);
    properties["order_complete_count_in_chapter"] = int32_t(totals.orderCount);
    properties["diamond_spent_in_chapter"] = int32_t(totals.usedDia);
    // When the table has no next chapter, the event carries null instead of a number that leads
    // nowhere.
    if (table && table->IsChapterExist(nextChapter))
        properties["next_chapter_id"] = nextChapter;
    else
        properties["next_chapter_id"] = nullptr;
    properties["level_at_chapter_start"] = totals.startLevel;
    // Named as a level, valued as the levels gained during the chapter.
    properties["level_at_chapter_complete"] = uint32_t(level - totals.startLevel);
    events->SendEvent(CHAPTER_COMPLETE_EVENT, properties);
}

void MetaChapter::OnRemoved() {
    MetaChapterObject* view = _object.Get();
    // The pointer is taken before the reset, which would lose it; a second call finds no view and
    // does nothing.
    _object.Reset();
    if (!view) return;
    if (ObjectManager* objects = Main::Object()) objects->Destroy(view);
}

MetaChapterObject* MetaChapter::Object() const {
    return _object.Get();
}

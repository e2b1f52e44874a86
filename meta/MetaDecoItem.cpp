/*
 * Carries one decoration spot through its purchase: the saved data changes first, then an
 * animation plays that the player can skip, then the shared clean-up runs. OnPurchase starts a
 * routine that books completion, experience and analytics before its first wait, so nothing saved
 * depends on the animation finishing. Two cancellation sources steer it: _life stops the routine
 * for good when the model goes, while _animationCts abandons only the current animation. A skip
 * puts the end state in place and cancels the latter; the routine then continues into the same
 * closing steps as an unskipped run.
 */
#include "meta/MetaDecoItem.h"

#include <exception>
#include <vector>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/MetaDataSO.h"
#include "data/MetaProperty.h"
#include "data/Prefs/MetaPrefs.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/WhenAll.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/types/RewardItem.h"
#include "hud/ItemCollector.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterGroup.h"
#include "meta/MetaChapterObject.h"
#include "meta/MetaChapterScene.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaManager.h"
#include "meta/MetaScene.h"
#include "meta/UI_Cutscene.h"
#include "meta/UI_MetaScene.h"
#include "ui/UIManager.h"

namespace {

/// Awaits the step, or leaves it running on its own once the token is cancelled (the await then ends
/// with OperationCanceledException at once).
eng::Task<> AbandonOnCancel(eng::Task<> step, eng::CancellationToken token) {
    // WhenAny ends with whichever comes first, the step or this source. Cancelling the token
    // completes the source as cancelled, which ends the await while the step itself is never told
    // to stop.
    eng::CompletionSource<> canceled;
    eng::CancellationRegistration hook = token.Register([canceled]() mutable { canceled.TrySetCanceled(); });
    std::vector<eng::Task<>> either;
    either.push_back(std::move(step));
    either.push_back(canceled.GetTask());
    co_await eng::WhenAny(std::move(either));
}

/// The routine stops for good, never resuming, once the owner's life token is cancelled.
template <class T> eng::Task<T> Owned(eng::Task<T> task, const eng::CancellationToken& life) {
    // Used for routines that run on the model's own members. Steps belonging to a view or the
    // camera go through AbandonOnCancel instead, since they may outlive a skip.
    task.StopOn(life);
    return task;
}

// Needed between steps because a step whose view or camera is missing is passed over, and then no
// await has looked at the token.
void ThrowIfCancelled(const eng::CancellationToken& token) {
    if (token.IsCancellationRequested()) throw eng::OperationCanceledException();
}

MetaInputController* SceneCamera() {
    MetaScene* scene = MetaScene::Current();
    return scene ? scene->MetaController() : nullptr;
}

} // namespace

MetaDecoItem::MetaDecoItem(MetaChapterGroup* group, uint32_t decoId)
    : _group(group), _prop(group ? group->Prop() : nullptr), _decoId(decoId), _prefs(MetaManager::Record()) {
    // Set in the body because the lookup needs _prefs and, through Chapter() and Scene(), _group.
    // Without prefs _data stays null and the spot counts as not purchased.
    if (_prefs) _data = &_prefs->GetDecoData(Chapter(), Scene(), decoId);
}

MetaDecoItem::~MetaDecoItem() {
    // Life goes first, so the purchase routine is already stopped when the second cancel reaches
    // the waits of its animation. The skip button's callback tests the same life token before it
    // touches the model.
    _life.Cancel();
    if (_animationCts) _animationCts->Cancel();
}

// Falls back to 0 when the group or its scene is missing, as Scene() does, so keys and lookups can
// still be formed.
uint32_t MetaDecoItem::Chapter() const {
    return _group && _group->Scene() ? _group->Scene()->Chapter() : 0;
}

uint32_t MetaDecoItem::Scene() const {
    return _group && _group->Scene() ? _group->Scene()->Scene() : 0;
}

int64_t MetaDecoItem::DecoGold() const {
    return _prop ? _prop->decoGold : 0;
}

uint32_t MetaDecoItem::DecoExp() const {
    return _prop ? _prop->decoExp : 0;
}

std::string MetaDecoItem::Key() const {
    return fmt::format("{:02}_{:02}_{:02}", Chapter(), Scene(), _decoId);
}

bool MetaDecoItem::IsPurchased() const {
    return _data && _data->isCompleted;
}

// Scene 2, group 3 gives "02_03". The chapter is left out because the chapter's own object plays
// the timeline. PlayAnimation and StopAnimation must get the same key, or a skip would not stop
// what was started.
std::string MetaDecoItem::TimelineKey() const {
    return fmt::format("{:02}_{:02}", Scene(), _group ? _group->Group() : 0);
}

// The view calls back into IsPurchased() while binding, so _data has to be settled before this.
// Null just drops the old view.
void MetaDecoItem::SetObject(MetaDecoItemObject* view) {
    _object = view;
    if (view) view->Set(this);
}

void MetaDecoItem::OnPurchase() {
    if (_isPurchasing) return;
    _wasSkipped = false;
    // Set before the routine is created, because it runs its data step at once and a second call
    // from inside that step must be turned away.
    _isPurchasing = true;
    eng::Task<> sequence = PurchaseSequenceAsync();
    sequence.StopOn(_life.Token());
    sequence.Forget("MetaDecoItem purchase");
}

// An exception from the data step or the animation is kept as text and logged, and the closing
// steps run all the same. Without that, input would stay off and the skip button visible after a
// failure.
eng::Task<> MetaDecoItem::PurchaseSequenceAsync() {
    std::string error;
    try {
        const bool groupCompleted = ApplyAllDataChanges();
        co_await Owned(PlayPurchaseAnimationsAsync(groupCompleted), _life.Token());
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) eng::Log::ErrorF("[MetaDecoItem] OnPurchase error: {}", error);
    // Cleared before the completion goes out: its listeners may start the chapter change.
    _isPurchasing = false;
    PlayPostCompletionLogic();
}

bool MetaDecoItem::ApplyAllDataChanges() {
    if (!_prefs || !_data) throw std::runtime_error("the spot has no saved record");
    // Marked first, so the group check and the chapter counts further down already include this
    // spot.
    _prefs->SetDecoCompleted(Chapter(), Scene(), _decoId, true);
    // The experience has its own flag in the record, so a spot completed again pays nothing and
    // _expPaid becomes 0, which also keeps the flying counter effect from showing.
    if (!_data->isExpReceived) {
        if (DataManager* data = Main::Data()) data->AddExp(DecoExp());
        _data->isExpReceived = true;
        // The flag was written straight into the record, past the setters of MetaPrefs, so the
        // prefs have to be told of the change.
        _prefs->OnChanged();
        _expPaid = DecoExp();
    } else {
        _expPaid = 0;
    }
    const bool groupCompleted = _group && _group->CheckAndProcessCompletion(this);
    if (groupCompleted) {
        eng::Log::InfoF("[MetaDecoItem] Group {} completed after deco purchase", _group->Group());
        // The rewards come from the prop of the spot that completed the group. They are copied
        // here because they are shown only after the animation.
        _paidRewards = _prop ? _prop->rewardItems : std::vector<RewardItem>{};
    } else {
        _paidRewards.clear();
    }
    SendMagnifierEvent();
    return groupCompleted;
}

// Called last in the data step, since the completed count and is_chapter_completed are meant as
// the state after this purchase. The id pads chapter and scene but not the spot: chapter 1, scene
// 2, spot 3 is "01_02_3" here and "01_02_03" in Key(). Without a table the chapter index is sent
// as -1.
void MetaDecoItem::SendMagnifierEvent() {
    EventManager* events = Main::Event();
    if (!events) return;
    const uint32_t chapter = Chapter();
    const MetaDataSO* table = MetaManager::Table();
    sdk::Properties properties = sdk::Properties::object();
    properties["magnifier_id"] = fmt::format("{:02}_{:02}_{}", chapter, Scene(), _decoId);
    properties["chapter_id"] = chapter;
    properties["scene_id"] = Scene();
    properties["scene_magnifier_index"] = _decoId;
    properties["chapter_magnifier_index"] =
        table ? table->GetDecoIndexInChapter(chapter, Scene(), _group ? _group->Group() : 0, _decoId) : -1;
    properties["gold_cost"] = DecoGold();
    properties["reward_xp"] = DecoExp();
    properties["chapter_magnifier_total"] = _prefs ? _prefs->GetChapterDecoTotalCount(chapter) : 0;
    properties["chapter_magnifier_completed_after"] =
        _prefs ? _prefs->GetChapterDecoCompletedCount(chapter) : 0;
    properties["is_chapter_completed"] = _prefs && _prefs->IsChapterCompleted(chapter);
    events->SendEvent(MAGNIFIER_COLLECT_EVENT, properties);
}

eng::Task<> MetaDecoItem::PlayPurchaseAnimationsAsync(bool groupCompleted) {
    // An older animation is cancelled before its source is replaced. The steps below hold a token
    // by value, so they do not depend on the source staying in _animationCts.
    if (_animationCts) _animationCts->Cancel();
    _animationCts = std::make_unique<eng::CancellationSource>();
    const eng::CancellationToken token = _animationCts->Token();

    std::exception_ptr failure;
    if (MetaScene* scene = MetaScene::Current()) {
        // Stays off until PlayPostCompletionLogic turns it on again. With IsBuildEffectOff set,
        // the animation is left out and the code goes straight to the finished look.
        MetaInputController::SetAllowInput(false);
        if (!MetaScene::IsBuildEffectOff) {
            if (UI_MetaScene* screen = scene->SceneUI()) screen->HideUI(false);
            if (MainInitializer* loader = Main::Loader()) {
                const eng::CancellationToken life = _life.Token();
                // The loader keeps this callback, possibly longer than the model lives. The copied
                // life token is therefore checked before the captured this is used.
                loader->SetSkipButton([this, life] {
                    if (!life.IsCancellationRequested()) OnSkipAnimation();
                });
                loader->ShowSkipButton(true);
            }
            bool skipped = false;
            try {
                co_await Owned(RunAnimationSequenceAsync(groupCompleted, token), _life.Token());
            } catch (const eng::OperationCanceledException&) {
                // Cancellation is the normal result of a skip, not an error, so the purchase
                // carries on from here.
                skipped = true;
            } catch (...) {
                // Held back until the spot shows its final look and the source is released, then
                // rethrown for PurchaseSequenceAsync to log.
                failure = std::current_exception();
            }
            if (skipped) eng::Log::Info("[MetaDecoItem] Animation sequence skipped");
        }
    }
    if (MetaDecoItemObject* view = _object.Get()) view->ForceCompletePurchaseVisual();
    // From here on OnSkipAnimation finds no source and does nothing.
    _animationCts.reset();
    if (failure) std::rethrow_exception(failure);
}

// For a spot that does not complete its group the steps add up to about 2.4 s: 0.5 move, 0.5 zoom
// in, 0.2 pause, 0.5 reveal, 0.2 pause and 0.5 zoom out. The view is fetched again for each step,
// as it may go during a wait.
eng::Task<> MetaDecoItem::RunAnimationSequenceAsync(bool groupCompleted, eng::CancellationToken token) {
    ThrowIfCancelled(token);
    if (MetaDecoItemObject* view = _object.Get()) co_await AbandonOnCancel(view->MoveCamera(), token);
    co_await eng::Delay(STEP_PAUSE, token);
    if (MetaDecoItemObject* view = _object.Get()) co_await AbandonOnCancel(view->PurchaseAnimation(), token);
    co_await eng::Delay(STEP_PAUSE, token);
    if (groupCompleted) {
        MetaManager* meta = Main::Meta();
        MetaChapter* chapter = meta ? meta->Chapter() : nullptr;
        if (MetaChapterObject* chapterView = chapter ? chapter->Object() : nullptr)
            co_await AbandonOnCancel(chapterView->PlayAnimation(TimelineKey(), 0.0f), token);
        ThrowIfCancelled(token);
        // The story waits for the timeline, and the check before it keeps the popup from opening
        // after a skip when there was no timeline to await.
        co_await Owned(PlayCutsceneAsync(token), _life.Token());
    }
    ThrowIfCancelled(token);
    if (MetaInputController* camera = SceneCamera())
        co_await AbandonOnCancel(camera->ZoomTo(BACK_ZOOM, ZOOM_DURATION), token);
}

// Opens the group's story and waits until it is closed; with no popup it ends at once. The
// Cutscene state set here is put back to Playing by PlayPostCompletionLogic.
eng::Task<> MetaDecoItem::PlayCutsceneAsync(eng::CancellationToken token) {
    UIManager* ui = Main::UI();
    UI_Cutscene* popup = ui ? ui->OpenPopup<UI_Cutscene>() : nullptr;
    if (!popup) co_return;
    MetaScene::SetGameState(GameState::Cutscene);
    eng::CompletionSource<> closed;
    // Listened to before the set-up: a story without lines closes at once.
    popup->OnClosed().Add(this, [closed]() mutable { closed.TrySetResult(); });
    popup->Set(Chapter(), Scene(), _group ? _group->Group() : 0);
    // The popup may be gone by the time the token is cancelled, hence the weak reference. Testing
    // closed as well keeps a popup that has already reported its closing from being closed a
    // second time.
    eng::WeakRef<UI_Cutscene> open(popup);
    eng::CancellationRegistration hook = token.Register([open, closed] {
        if (UI_Cutscene* p = open.Get(); p && !closed.IsCompleted()) p->Close();
    });
    co_await AbandonOnCancel(closed.GetTask(), token);
}

// Reached after success, skip or failure alike, so it undoes whatever the animation may have
// changed, without assuming that it ran.
void MetaDecoItem::PlayPostCompletionLogic() {
    MetaInputController::SetAllowInput(true);
    MetaScene::SetGameState(GameState::Playing);
    MetaScene* scene = MetaScene::Current();
    if (scene) {
        if (UI_MetaScene* screen = scene->SceneUI()) screen->HideUI(true);
        if (MetaInputController* camera = scene->MetaController()) camera->ResetAnimationFlags();
    }
    if (MainInitializer* loader = Main::Loader()) loader->ShowSkipButton(false);

    // The experience and the group's rewards were booked in the data step; here they fly to their counters.
    eng::Vec3 start{};
    // Without a view or a camera the rewards fly from the screen's zero point instead of from the
    // spot.
    ScreenManager* screens = Main::Screen();
    eng::Camera* camera = screens ? screens->Camera() : nullptr;
    if (MetaDecoItemObject* view = _object.Get(); view && camera) {
        const eng::Vec3 world = view->GetTransform().Position();
        start = camera->WorldToScreenPoint({world.x, world.y, 0});
    }
    if (_expPaid > 0)
        ItemCollector::Collect(RewardItem(RewardType::Exp, "", int64_t(_expPaid)), start, false);
    for (const RewardItem& reward : _paidRewards)
        ItemCollector::Collect(reward, start, true);
    // Emptied so that a later purchase cannot show the same rewards again.
    _paidRewards.clear();

    // A failure while changing the focus is only logged, so the completion event below still goes
    // out to its listeners.
    try {
        if (MetaManager* meta = Main::Meta())
            if (MetaChapter* chapter = meta->Chapter()) chapter->FocusCurrentScene(_wasSkipped);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[MetaDecoItem] OnPurchase error: {}", e.what());
    }
    GameEvents::OnPurchaseSequenceCompleted.Raise();
}

void MetaDecoItem::OnSkipAnimation() {
    if (!_animationCts) return;
    _wasSkipped = true;
    // The end state first, the cancel last: the abandoned steps resume on a later frame and find it set.
    if (UIManager* ui = Main::UI())
        if (UI_Cutscene* popup = ui->GetPopup<UI_Cutscene>()) popup->Close();
    if (MetaManager* meta = Main::Meta())
        if (MetaChapter* chapter = meta->Chapter())
            if (MetaChapterObject* chapterView = chapter->Object()) chapterView->StopAnimation(TimelineKey());
    if (MetaDecoItemObject* view = _object.Get()) view->ForceCompletePurchaseVisual();
    if (MetaInputController* camera = SceneCamera()) {
        // Running tweens are killed before the size is set, otherwise a zoom still under way would
        // overwrite it on its next step. BACK_ZOOM is where the unskipped sequence ends too.
        camera->ResetAnimationFlags();
        camera->SetZoomImmediate(BACK_ZOOM);
    }
    _animationCts->Cancel();
}

MetaDecoItemObject* MetaDecoItem::Object() const {
    return _object.Get();
}

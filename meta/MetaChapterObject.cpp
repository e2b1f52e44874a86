/*
 * Plays and poses a chapter's timelines on one shared player and keeps camera and characters in
 * step with them. Each play or pose takes a new generation number, and its routine compares that
 * number after every wait, so only the latest one may touch the player. The cancellation source
 * ends the routines when the view goes back to the pool or is destroyed. Set has to bind the
 * chapter first, because the timeline names are built from its number.
 */
#include "meta/MetaChapterObject.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterSceneObject.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaScene.h"
#include "meta/MetaViewIndex.h"

namespace {

MetaInputController* CameraOf(const eng::WeakRef<MetaScene>& scene) {
    MetaScene* s = scene.Get();
    return s ? s->MetaController() : nullptr;
}

} // namespace

bool MetaChapterObject::Initialize() {
    if (!Entity::Initialize()) return false;
    eng::GameObject* characters = GetGameObject()->FindChild(CHARACTERS);
    _characters = characters;
    _director = characters ? characters->GetComponent<eng::TimelinePlayer>() : nullptr;
    _chTamsel = GetGameObject()->FindChild(HERO);
    _scenes =
        MetaViewIndex::Build<MetaChapterSceneObject>(GetGameObject(), MetaViewIndex::NumberAfterUnderscore);
    return true;
}

void MetaChapterObject::Set(MetaChapter* chapter) {
    Initialize();
    _chapter = chapter;
    GetTransform().SetParent(nullptr, true);
}

eng::TimelinePlayer* MetaChapterObject::Director() const {
    return _director.Get();
}

std::string MetaChapterObject::TimelineName(const std::string& key) const {
    // The number is padded to two digits: chapter 3 with key "End" gives "Cutscene_03_End", and an
    // unbound view uses 00.
    return fmt::format("Cutscene_{:02}_{}", _chapter ? _chapter->Chapter() : 0, key);
}

std::shared_ptr<const eng::TimelineAsset> MetaChapterObject::FindTimeline(const std::string& key) const {
    ResourceManager* resources = Main::Resource();
    const std::string name = TimelineName(key);
    if (!resources || !resources->IsExist<const eng::TimelineAsset>(name)) return nullptr;
    return resources->Get<const eng::TimelineAsset>(name);
}

eng::Task<> MetaChapterObject::PlayAnimation(std::string key, float time) {
    std::shared_ptr<const eng::TimelineAsset> asset = FindTimeline(key);
    // Taken here and not inside the coroutine, so an older play is already outdated when this call
    // returns.
    const uint64_t generation = ++_playGeneration;
    eng::Task<> play = PlayAnimationAsync(std::move(asset), time, generation);
    play.StopOn(_plays.Token());
    return play;
}

eng::Task<> MetaChapterObject::PlayAnimationAsync(std::shared_ptr<const eng::TimelineAsset> asset, float time,
                                                  uint64_t generation) {
    eng::TimelinePlayer* director = _director.Get();
    if (!asset || !director) co_return;
    const eng::WeakRef<MetaScene> scene(MetaScene::Current());
    director->SetAsset(asset);
    director->SetWrapMode(eng::TimelinePlayer::WrapMode::Hold);
    // KEEP_TIME is the lowest float, so the tolerance is about 3.4e32. An ordinary start time such
    // as 0 or 3 lies far outside it and is applied.
    if (std::fabs(time - KEEP_TIME) > 1e-6f * std::fabs(KEEP_TIME)) director->SetTime(time);
    director->Play();

    co_await eng::Delay(FOLLOW_DELAY);
    // Another play or pose may have started during the delay, and the camera then belongs to that
    // one.
    if (generation != _playGeneration) co_return;
    if (MetaInputController* camera = CameraOf(scene)) camera->StartFollowing(_chTamsel.Get());

    // The wait belongs to this play: a later play or pose ends it without stopping anything.
    const double end = asset->Duration() - END_TOLERANCE;
    const eng::WeakRef<eng::TimelinePlayer> player(director);
    co_await eng::WaitUntil([this, generation, end, player] {
        eng::TimelinePlayer* p = player.Get();
        // A destroyed player also ends the wait, which could not finish otherwise.
        return generation != _playGeneration || !p || p->GetTime() >= end;
    });
    if (generation != _playGeneration) co_return;
    if (MetaInputController* camera = CameraOf(scene)) co_await camera->StopFollowing();
    // Waiting for the camera is another point where a newer play can take over. Without this check
    // the Stop below would cut that one off.
    if (generation != _playGeneration) co_return;
    if (eng::TimelinePlayer* p = player.Get()) p->Stop();
    ResumeSkeletonIdleAnimations();
}

void MetaChapterObject::StopAnimation(const std::string& key) {
    std::shared_ptr<const eng::TimelineAsset> asset = FindTimeline(key);
    eng::TimelinePlayer* director = _director.Get();
    if (!asset || !director) return;
    // Counted only once the timeline and player are known to exist, so a pose that cannot be shown
    // leaves a running play alone.
    const uint64_t generation = ++_playGeneration;
    director->SetAsset(asset);
    director->SetTime(0);
    director->Play();
    eng::Task<> pose = PoseAsync(generation);
    pose.StopOn(_plays.Token());
    pose.Forget("MetaChapterObject pose");
}

eng::Task<> MetaChapterObject::PoseAsync(uint64_t generation) {
    // The player runs for one frame from time 0 before it is paused, which leaves the characters
    // in the opening pose.
    co_await eng::NextFrame();
    if (generation != _playGeneration) co_return;
    if (eng::TimelinePlayer* director = _director.Get()) director->Pause();
    ResumeSkeletonIdleAnimations();
}

void MetaChapterObject::ResumeSkeletonIdleAnimations() {
    eng::GameObject* root = _characters.Get();
    if (!root) return;
    for (eng::SkeletonAnimation* figure : root->GetComponentsInChildren<eng::SkeletonAnimation>(false)) {
        // Figures without a loaded skeleton are passed over.
        if (!figure->GetSkeleton()) continue;
        figure->ClearTracks();
        figure->SetAnimation(IDLE, true);
    }
}

void MetaChapterObject::OnRelease() {
    ++_playGeneration;
    _plays.Cancel();
    // The view is pooled and will be bound again. Later plays need a fresh source, since a token
    // of the cancelled one would stop them.
    _plays = eng::CancellationSource();
    if (eng::TimelinePlayer* director = _director.Get()) director->Stop();
    for (MetaDecoItemObject* deco : GetGameObject()->GetComponentsInChildren<MetaDecoItemObject>(true))
        deco->ReleasePurchaseButton();
    _chapter = nullptr;
}

void MetaChapterObject::OnDestroy() {
    _plays.Cancel();
}

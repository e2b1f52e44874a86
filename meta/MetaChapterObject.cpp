#include "meta/MetaChapterObject.h"

#include <fmt/format.h>

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterSceneObject.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaScene.h"
#include "meta/MetaViewIndex.h"

bool MetaChapterObject::Initialize() {
    if (!Entity::Initialize()) return false;
    _characters = GetGameObject()->FindChild(CHARACTERS);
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

std::string MetaChapterObject::TimelineName(const std::string& key) const {
    return fmt::format("Cutscene_{:02}_{}", _chapter ? _chapter->Chapter() : 0, key);
}

eng::Task<> MetaChapterObject::PlayAnimation(std::string key, float time) {
    eng::Task<> play = PlayAnimationAsync(std::move(key), time, ++_playGeneration);
    play.StopOn(_plays.Token());
    return play;
}

eng::Task<> MetaChapterObject::PlayAnimationAsync(std::string key, float time, uint64_t generation) {
    co_return;
}

void MetaChapterObject::StopAnimation(const std::string& key) {
    ++_playGeneration;
    ResumeSkeletonIdleAnimations();
}

void MetaChapterObject::ResumeSkeletonIdleAnimations() {}

void MetaChapterObject::OnRelease() {
    ++_playGeneration;
    _plays.Cancel();
    _plays = eng::CancellationSource();
    for (MetaDecoItemObject* deco : GetGameObject()->GetComponentsInChildren<MetaDecoItemObject>(true))
        deco->ReleasePurchaseButton();
    _chapter = nullptr;
}

void MetaChapterObject::OnDestroy() {
    _plays.Cancel();
}

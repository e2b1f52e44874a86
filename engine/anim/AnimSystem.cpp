/*
 * Connects skeletons and timelines to the rest of the engine. Install registers a loader for each
 * of the two asset kinds, a property reader for each of the three component types, and the
 * collector that adds skeletons to world drawing. The readers run later, when a prefab's component
 * is built, and pass on only the properties that are present, so a component keeps its own
 * defaults for the rest.
 */
#include "engine/anim/AnimSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PropertyReader.h"
#include "engine/world/WorldRenderer.h"

namespace eng {
namespace {

void ReadFigure(SkeletonAnimator& figure, PropertyReader& r) {
    // One buffer serves both reads, which works because each setter runs only after its own read
    // has succeeded.
    std::string text;
    if (r.Read("skeletonData", text)) figure.SetSkeletonDataKey(text);
    if (r.Read("skin", text)) figure.SetInitialSkin(text);
    float scale = 1;
    if (r.Read("timeScale", scale)) figure.SetTimeScale(scale);
}

// The animation a placed figure starts with once it wakes.
template <class T> void ReadStartingAnimation(T& figure, PropertyReader& r) {
    std::string animation;
    bool loop = true;
    // The result is ignored on purpose: without the property, loop stays true. A loop value
    // without an animation has no effect, as both are handed over together below.
    r.Read("loop", loop);
    if (r.Read("animation", animation)) figure.SetStartingAnimation(animation, loop);
}

void ReadSkeletonAnimation(SkeletonAnimation& s, PropertyReader& r) {
    // The shared figure properties come first, then the starting animation, then what only this
    // component has.
    ReadFigure(s, r);
    ReadStartingAnimation(s, r);
    int order = 0;
    if (r.Read("sortingOrder", order)) s.SetSortingOrder(order);
    std::string layer;
    if (r.Read("sortingLayer", layer)) s.SetSortingLayer(layer);
    Color color;
    if (r.Read("color", color)) s.SetColor(color);
}

void ReadSkeletonGraphic(SkeletonGraphic& g, PropertyReader& r) {
    ReadFigure(g, r);
    ReadStartingAnimation(g, r);
    float scale = 1;
    if (r.Read("scale", scale)) g.SetScale(scale);
    Color color;
    if (r.Read("color", color)) g.SetColor(color);
    bool flag = false;
    if (r.Read("raycastTarget", flag)) g.SetRaycastTarget(flag);
    if (r.Read("maskable", flag)) g.SetMaskable(flag);
}

void ReadTimelinePlayer(TimelinePlayer& p, PropertyReader& r) {
    // Stays None unless the property is read, and the setter is then not called at all.
    auto mode = TimelinePlayer::WrapMode::None;
    if (r.ReadEnum("wrapMode", mode,
                   {{"None", TimelinePlayer::WrapMode::None}, {"Hold", TimelinePlayer::WrapMode::Hold}}))
        p.SetWrapMode(mode);
    std::string key;
    // Bound once the whole tree exists, so tracks can reach objects that come later in the file.
    if (r.Read("timeline", key))
        r.Context().AfterBuild([player = WeakRef<TimelinePlayer>(&p), key] {
            // The player may have been destroyed before this callback runs, so it is held weakly
            // and looked up again here.
            if (TimelinePlayer* tp = player.Get()) tp->SetAssetKey(key);
        });
}

} // namespace

void AnimSystem::Install() {
    // A failed load must hand back no value at all: a null handle would count as loaded.
    Assets::SetLoader(AssetKind::Skeleton, [](const AssetLocation& l, std::string& error) -> std::any {
        // The loader writes the reason for a failure into error, which belongs to the caller.
        if (auto data = SkeletonData::Load(l.path, l.key, error)) return data;
        return {};
    });
    Assets::SetLoader(AssetKind::Timeline, [](const AssetLocation& l, std::string& error) -> std::any {
        if (auto asset = TimelineAsset::Load(l.path, l.key, error)) return asset;
        return {};
    });
    RegisterComponentType<SkeletonAnimation>(SkeletonAnimation::TYPE_NAME, ReadSkeletonAnimation);
    RegisterComponentType<SkeletonGraphic>(SkeletonGraphic::TYPE_NAME, ReadSkeletonGraphic);
    RegisterComponentType<TimelinePlayer>(TimelinePlayer::TYPE_NAME, ReadTimelinePlayer);
    WorldRenderer::AddCollector(&SkeletonAnimation::CollectDraws);
}

} // namespace eng

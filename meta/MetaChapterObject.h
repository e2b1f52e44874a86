#pragma once
/// The view of a chapter: the location with its scene views (indexed by the number in their names), the
/// story characters under "Characters" with the chapter's timeline player, and the hero the camera follows
/// while a timeline plays.
#include <cstdint>
#include <map>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Object.h"
#include "frame/assets/Entity.h"

namespace eng {
class GameObject;
class TimelineAsset;
class TimelinePlayer;
} // namespace eng
class MetaChapter;
class MetaChapterSceneObject;

/// Pooled by template name ("Chapter_1"); the index is built once per pooled object, Set rebinds it.
class MetaChapterObject : public Entity {
public:
    static constexpr const char* TYPE_NAME = "MetaChapterObject";
    static constexpr const char* CHARACTERS = "Characters";
    static constexpr const char* HERO = "ch_Tamsel";
    /// Seconds a timeline plays before the camera starts following the hero.
    static constexpr double FOLLOW_DELAY = 0.1;
    /// How close to its end a timeline counts as ended.
    static constexpr float END_TOLERANCE = 0.01f;
    /// The time that means "keep the player's time".
    static constexpr float KEEP_TIME = -3.40282347e+38f;
    static constexpr const char* IDLE = "A_Idle01";

    /// Once per pooled object: the scene index, the timeline player and the hero; a malformed or repeated
    /// scene number throws.
    bool Initialize() override;
    /// Binds the model and stands the view at the scene's root.
    void Set(MetaChapter* chapter);
    /// Plays the chapter timeline "Cutscene_{chapter:02}_{key}" from `time` (KEEP_TIME: from where the player
    /// stands) to its end with the camera on the hero, then stops it and every character goes back to idle.
    /// Completes at once without the timeline. A later play or pose takes the player over; this one then
    /// ends without touching it.
    eng::Task<> PlayAnimation(std::string key, float time = KEEP_TIME);
    /// The opening pose of the chapter timeline `key`.
    void StopAnimation(const std::string& key);
    /// Every story character back to its idle animation.
    void ResumeSkeletonIdleAnimations();
    /// The timeline asset's key for a key of this chapter.
    std::string TimelineName(const std::string& key) const;

    MetaChapter* Chapter() const { return _chapter; }
    const std::map<uint32_t, eng::WeakRef<MetaChapterSceneObject>>& SceneObjects() const { return _scenes; }
    eng::GameObject* Hero() const { return _chTamsel.Get(); }
    eng::GameObject* CharactersRoot() const { return _characters.Get(); }
    eng::TimelinePlayer* Director() const;
    /// Counts plays and poses; a timeline wait belongs to the number it started with.
    uint64_t PlayGeneration() const { return _playGeneration; }

    /// Back to the pool: running timelines end, the spots' buttons go back to theirs.
    void OnRelease() override;

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    eng::Task<> PlayAnimationAsync(std::shared_ptr<const eng::TimelineAsset> asset, float time,
                                   uint64_t generation);
    eng::Task<> PoseAsync(uint64_t generation);
    std::shared_ptr<const eng::TimelineAsset> FindTimeline(const std::string& key) const;

    MetaChapter* _chapter = nullptr;
    std::map<uint32_t, eng::WeakRef<MetaChapterSceneObject>> _scenes;
    eng::WeakRef<eng::GameObject> _chTamsel;
    eng::WeakRef<eng::GameObject> _characters;
    eng::WeakRef<eng::TimelinePlayer> _director;
    uint64_t _playGeneration = 0;
    /// Cancelled on release and destruction: a running timeline routine stops for good.
    eng::CancellationSource _plays;
};

#pragma once
/// What the world's SkeletonAnimation and the canvases' SkeletonGraphic share: skeleton data by key or
/// handle, the initial skin, re-initialisation, and playing named animations on track 0 in scaled time.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Skeleton.h"

namespace eng {

class Renderer;

class SkeletonAnimator {
public:
    virtual ~SkeletonAnimator();

    /// The data to show, looked up among the loaded "skeleton" assets by key when the figure initialises.
    void SetSkeletonDataKey(std::string key);
    /// The data itself (its name becomes the key).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    /// Null until initialised with data that could be found.
    const SkeletonData* GetSkeletonData() const { return _skeleton ? &_skeleton->Data() : nullptr; }
    const std::string& SkeletonDataKey() const { return _dataKey; }
    void SetInitialSkin(std::string skin) { _initialSkin = std::move(skin); }
    const std::string& InitialSkin() const { return _initialSkin; }

    /// Rebuilds the figure from the data and the initial skin: bind pose, nothing playing. Without data the
    /// figure draws nothing (a key that finds no loaded data is logged). Data and skin set later take effect
    /// only through this.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    /// The pose; null without data.
    Skeleton* GetSkeleton() { return _skeleton.get(); }
    const Skeleton* GetSkeleton() const { return _skeleton.get(); }

    bool HasAnimation(std::string_view name) const;
    /// Plays the animation on track 0 from its start, replacing what plays there. A missing animation or
    /// skeleton is logged and leaves the figure as it is; false then.
    bool SetAnimation(std::string_view name, bool loop);
    /// Back to the bind pose with nothing playing.
    void ClearTracks();
    /// Empty when nothing plays.
    std::string_view CurrentAnimationName() const;
    bool IsLooping() const { return _skeleton && _skeleton->Loop(); }
    float TrackTime() const { return _skeleton ? _skeleton->TrackTime() : 0; }
    void SetTrackTime(float time);
    /// Multiplies the game's scaled time for this figure (0 stops it; negative counts as 0).
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

protected:
    /// Moves the track on by the frame's scaled delta times the time scale.
    void AdvanceFrame();
    /// Brings the pose up to the track's time (it is only worked out when drawn) and draws the slots back to
    /// front; toScreen maps skeleton units to screen pixels.
    void DrawSkeleton(Renderer& renderer, const Affine2& toScreen, Color tint) const;
    /// Names the figure in log lines (its object's path).
    virtual std::string Describe() const = 0;

private:
    std::string _dataKey;
    std::shared_ptr<const SkeletonData> _data;
    std::string _initialSkin{SkeletonData::DEFAULT_SKIN};
    std::unique_ptr<Skeleton> _skeleton;
    float _timeScale = 1;
    bool _initialized = false;
};

} // namespace eng

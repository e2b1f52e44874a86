#pragma once
/// Plays a timeline over the objects under its own: each frame in scaled time it moves the bound transforms,
/// switches the bound objects on and off and starts the skeleton animations of the clips.
///
/// Time and evaluation:
/// - Play starts (or resumes) from the current time; the first frame after it shows the pose at that time
///   without moving on, later frames move on by the frame's scaled delta.
/// - Pause keeps the time and stops evaluating; SetTime only stores the time, which takes effect at the next
///   evaluation (the next playing frame, or Evaluate). So "play, one frame, pause" leaves the opening pose.
/// - At the end: with WrapMode::Hold the time stays at the duration, the last pose stays and the player
///   keeps playing; with WrapMode::None the last pose is shown and the player stops (time back to 0).
/// - Stop stops and sets the time to 0; the objects keep the last pose shown.
/// - A clip's animation is (re)started from the clip's own time whenever the evaluation enters the clip by a
///   jump (play, a set time, a new asset) or by reaching its start; between those the skeleton plays on by
///   itself. Before a track's first clip its skeleton is left alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class SkeletonAnimator;
class TimelineAsset;
struct TimelineTrack;

class TimelinePlayer final : public Component {
public:
    static constexpr const char* TYPE_NAME = "TimelinePlayer";

    enum class WrapMode : uint8_t { None, Hold };

    /// Binds the asset's tracks to the objects at their paths under this object (missing ones are logged and
    /// skipped). A different asset stops the player and sets the time to 0; the same one changes nothing.
    void SetAsset(std::shared_ptr<const TimelineAsset> asset);
    /// The loaded "timeline" asset of this key; a missing one is logged and unbinds the player.
    void SetAssetKey(std::string_view key);
    const TimelineAsset* GetAsset() const { return _asset.get(); }

    /// 0 without an asset.
    double Duration() const;
    double GetTime() const { return _time; }
    /// Clamped to 0..duration; applied at the next evaluation.
    void SetTime(double time);
    WrapMode GetWrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    /// Shows the pose at the current time now, playing or not.
    void Evaluate();

protected:
    void Update() override;

private:
    struct Binding {
        const TimelineTrack* track = nullptr;
        WeakRef<GameObject> target;
        /// The figure the clips play on, kept with its component's handle (the figure itself is not an
        /// engine object).
        WeakRef<Component> figureOwner;
        SkeletonAnimator* figure = nullptr;
        /// Index of the clip started last; -1 none.
        int clip = -1;
    };

    void Bind();
    void EvaluateAt(double time, bool jump);

    std::shared_ptr<const TimelineAsset> _asset;
    std::vector<Binding> _bindings;
    double _time = 0;
    bool _playing = false;
    /// The next evaluation shows the current time without moving on, restarting the clips it lands in.
    bool _jump = true;
    WrapMode _wrapMode = WrapMode::None;
};

} // namespace eng

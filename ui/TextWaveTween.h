#pragma once
/// Ripples the letters of its label in a wave running left to right, repeated after a pause in real time.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class Text;
}

/// The wave's settings, set on the template.
struct TextWaveTweenConfigs {
    /// One letter's rise and fall, seconds.
    float Duration = 0.5f;
    /// Rise in the label's units.
    float WaveHeight = 6;
    /// Delay between neighbouring letters, seconds.
    float CharacterInterval = 0.07f;
    /// Pause between waves, seconds of real time.
    float WaveInterval = 3;
    eng::Ease EaseType = eng::Ease::Linear;
    bool Loop = true;
    bool PlayOnAwake = true;
};

class TextWaveTween : public eng::Component {
public:
    void PlayAnimation(std::function<void()> onComplete = {});
    void StopAnimation() { SafeStopAnimation(); }
    void RestartAnimation(std::function<void()> onComplete = {});

    void SetConfigs(const TextWaveTweenConfigs& configs);
    void SetWaveHeight(float height);
    void SetDuration(float duration);
    void SetCharacterInterval(float interval);
    void SetWaveInterval(float interval);
    const TextWaveTweenConfigs& Configs() const { return _configs; }

    bool IsPlaying() const { return _isPlaying; }
    eng::SequenceHandle CurrentSequence() const { return _sequence; }

    /// Raised at the end of every wave.
    eng::Event<> OnAnimationComplete;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void CreateWaveAnimation(std::function<void()> onComplete);
    void SafeStopAnimation();
    void RestartIfPlaying();
    void DelayedStart();

    TextWaveTweenConfigs _configs;
    eng::SequenceHandle _sequence;
    eng::TweenHandle _restartCall;
    eng::Text* _label = nullptr;
    bool _isPlaying = false;
    bool _isDestroying = false;
    bool _wasPlayingBeforeDisable = false;
};

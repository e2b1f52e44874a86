/*
 * Builds one tween sequence per wave, in which each visible letter rises and falls a little later
 * than the one before. When a looping wave ends, a delayed call starts the next through
 * PlayAnimation, which first stops whatever runs and lays the text out again. Disabling the object
 * stops the wave and enabling it resumes one that was marked as playing. Deferred starts hold weak
 * references, because the component may be gone by then.
 */
#include "ui/TextWaveTween.h"

#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* CLASS_NAME = "TextWaveTween";

/// One frame later, unless the token was cancelled meanwhile.
eng::Task<> NextFrameThen(std::function<void()> action, eng::CancellationToken token) {
    co_await eng::NextFrame(token);
    action();
}

} // namespace

void TextWaveTween::Awake() {
    _label = GetGameObject()->GetComponent<eng::Text>();
}

void TextWaveTween::Start() {
    if (_configs.PlayOnAwake) DelayedStart();
}

// On the first enable the mark is still false, so the first wave is left to Start.
void TextWaveTween::OnEnable() {
    if (_wasPlayingBeforeDisable && !_isDestroying) DelayedStart();
}

void TextWaveTween::OnDisable() {
    if (_isDestroying) return;
    // Recorded before the stop, which clears the playing mark.
    _wasPlayingBeforeDisable = _isPlaying;
    SafeStopAnimation();
}

void TextWaveTween::OnDestroy() {
    // Set first so that late callbacks and public calls return early. SafeStopAnimation would do
    // so too, hence the handles are killed directly.
    _isDestroying = true;
    _sequence.Kill();
    _restartCall.Kill();
    _isPlaying = false;
}

void TextWaveTween::DelayedStart() {
    eng::WeakRef<TextWaveTween> self(this);
    eng::Task<> start = NextFrameThen(
        [self] {
            TextWaveTween* wave = self.Get();
            // The object may have been deactivated or be on its way out since the start was
            // requested a frame ago.
            if (wave && !wave->_isDestroying && wave->GetGameObject()->ActiveInHierarchy())
                wave->PlayAnimation();
        },
        {});
    start.Forget("text wave start");
}

void TextWaveTween::PlayAnimation(std::function<void()> onComplete) {
    if (_isDestroying) return;
    SafeStopAnimation();
    if (!_label || _label->GetText().empty()) {
        eng::Log::WarningF("{} Null or Empty Text", CLASS_NAME);
        return;
    }
    // Lays the text out now, so that the character count and visibility read below belong to the
    // current text.
    _label->Rebuild();
    _isPlaying = true;
    if (_label->CharacterCount() == 0) {
        eng::Log::Warning("텍스트에 표시할 문자가 없습니다.");
        _isPlaying = false;
        return;
    }
    CreateWaveAnimation(std::move(onComplete));
}

void TextWaveTween::CreateWaveAnimation(std::function<void()> onComplete) {
    eng::Text* label = _label;
    const int count = label->CharacterCount();
    int visible = 0;
    for (int i = 0; i < count; ++i)
        if (label->IsCharacterVisible(i)) ++visible;
    if (visible == 0) {
        eng::Log::Warning("표시할 글자가 없습니다.");
        _isPlaying = false;
        return;
    }
    _sequence = eng::Tweens::Sequence();
    // Rise and fall each take half of Duration.
    const float half = _configs.Duration / 2;
    int j = 0;
    for (int i = 0; i < count; ++i) {
        // Only visible letters advance j, so gaps cost no time. With an interval of 0.07, the C of
        // "AB C" starts at 0.14 s and not 0.21 s; with a duration of 0.5 the wave ends at 0.64 s.
        if (!label->IsCharacterVisible(i)) continue;
        // The accessors capture the letter's index by value, since the tweens run long after this
        // loop has ended.
        auto get = [i](eng::Text* t) { return t->CharacterOffset(i).y; };
        auto set = [i](eng::Text* t, float y) { t->SetCharacterOffset(i, {0, y}); };
        eng::SequenceHandle bump = eng::Tweens::Sequence();
        bump.Append(eng::Tweens::To(label, get, set, _configs.WaveHeight, half).SetEase(_configs.EaseType))
            .Append(eng::Tweens::To(label, get, set, 0.0f, half).SetEase(_configs.EaseType));
        _sequence.Insert(_configs.CharacterInterval * float(j), bump);
        ++j;
    }
    _sequence.SetLink(GetGameObject()).OnComplete([this, onComplete = std::move(onComplete)] {
        if (_isDestroying) return;
        _isPlaying = !_configs.Loop;
        OnAnimationComplete.Raise();
        if (onComplete) onComplete();
        // The event and the callback above may have deactivated the object or begun its
        // destruction, so both are tested again before another wave is scheduled.
        if (!_configs.Loop || _isDestroying || !GetGameObject()->ActiveInHierarchy()) return;
        eng::WeakRef<TextWaveTween> self(this);
        _restartCall = eng::Tweens::DelayedCall(
                           _configs.WaveInterval,
                           [self, onComplete] {
                               TextWaveTween* wave = self.Get();
                               // Passing onComplete on makes it run after every wave of the loop,
                               // not just the first.
                               if (wave && !wave->_isDestroying && wave->GetGameObject()->ActiveInHierarchy())
                                   wave->PlayAnimation(onComplete);
                           },
                           true)
                           .SetLink(GetGameObject());
    });
}

void TextWaveTween::SafeStopAnimation() {
    if (_isDestroying) return;
    _sequence.Kill();
    _sequence = {};
    _restartCall.Kill();
    // A killed wave leaves letters in mid-rise; clearing the offsets and rebuilding puts them back
    // on the line.
    if (_label) {
        _label->ClearCharacterOffsets();
        _label->Rebuild();
    }
    _isPlaying = false;
}

void TextWaveTween::RestartAnimation(std::function<void()> onComplete) {
    if (_isDestroying) return;
    SafeStopAnimation();
    PlayAnimation(std::move(onComplete));
}

// A built sequence holds the settings it was made with, so a change shows in a running wave only
// after a rebuild. The new run carries no completion callback.
void TextWaveTween::RestartIfPlaying() {
    if (_isPlaying && !_isDestroying) PlayAnimation();
}

void TextWaveTween::SetConfigs(const TextWaveTweenConfigs& configs) {
    _configs = configs;
    RestartIfPlaying();
}

void TextWaveTween::SetWaveHeight(float height) {
    _configs.WaveHeight = height;
    RestartIfPlaying();
}

void TextWaveTween::SetDuration(float duration) {
    _configs.Duration = duration;
    RestartIfPlaying();
}

void TextWaveTween::SetCharacterInterval(float interval) {
    _configs.CharacterInterval = interval;
    RestartIfPlaying();
}

void TextWaveTween::SetWaveInterval(float interval) {
    _configs.WaveInterval = interval;
    RestartIfPlaying();
}

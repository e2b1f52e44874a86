#pragma once
/// The push stand-in: a fake device token after a request; messages come only from tests.
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/Push.h"
#include "sdk/Script.h"

#include <cstdint>

namespace sdk {

/// The token is made once per run ("standin-" and 32 hex digits) and is kept out of logs and records. Calls
/// are recorded to "analytics/push.jsonl". Main thread only.
class PushStandIn final : public IPush {
public:
    struct TokenOutcome {
        enum class Kind : uint8_t { Answer, Never };
        Kind kind = Kind::Answer;
        Delay delay;
    };

    static constexpr const char* FILE_NAME = "push.jsonl";

    explicit PushStandIn(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());

    void RequestToken() override;
    eng::Event<const std::string&>& TokenReceived() override { return _tokenReceived; }
    eng::Event<const PushMessage&>& MessageReceived() override { return _messageReceived; }

    OutcomeQueue<TokenOutcome>& TokenScript() { return _tokenScript; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    /// Raises MessageReceived on the next frame.
    void DeliverMessage(PushMessage message);
    /// The token handed out so far ("" before the first answer).
    const std::string& Token() const { return _token; }
    const CallRecorder& Recorder() const { return _recorder; }

private:
    Delivery _delivery;
    CallRecorder _recorder{"[Push]", FILE_NAME};
    ThrowSwitch _throw;
    OutcomeQueue<TokenOutcome> _tokenScript;
    std::string _token;
    eng::Event<const std::string&> _tokenReceived;
    eng::Event<const PushMessage&> _messageReceived;
};

} // namespace sdk

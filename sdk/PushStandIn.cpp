/*
 * Answers token requests and test messages through Delivery, so listeners are called later and not
 * from inside the call. A request takes its scripted outcome at once, but the token is made only
 * when the first answer is due.
 */
#include "sdk/PushStandIn.h"

#include "engine/base/Guid.h"

#include <algorithm>

namespace sdk {

PushStandIn::PushStandIn(eng::MainThreadQueue& queue) : _delivery(queue) {}

void PushStandIn::RequestToken() {
    _throw.Check("RequestToken");
    _recorder.Record("request_token");
    TokenOutcome outcome = _tokenScript.Take();
    if (outcome.kind == TokenOutcome::Kind::Never) return;
    _delivery.After(outcome.delay, [this] {
        // Later requests find the token set and raise the same one again.
        if (_token.empty()) {
            std::string hex = eng::Guid::NewText();
            hex.erase(std::remove(hex.begin(), hex.end(), '-'), hex.end());
            _token = "standin-" + hex;
        }
        // Recorded without the token's value, which must stay out of the records.
        _recorder.Record("token_received");
        _tokenReceived.Raise(_token);
    });
}

void PushStandIn::DeliverMessage(PushMessage message) {
    _delivery.Next([this, message = std::move(message)] {
        _recorder.Record("message_received", message.messageId, {{"from", message.from}});
        _messageReceived.Raise(message);
    });
}

} // namespace sdk

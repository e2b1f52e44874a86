#pragma once
/// The push-message service as the game calls it: a device token on request, and incoming messages.
#include "engine/core/Event.h"
#include "sdk/Properties.h"

#include <string>

namespace sdk {

struct PushMessage {
    std::string messageId;
    std::string from;
    std::string title;
    std::string body;
    Properties data = NoProperties();
};

class IPush {
public:
    virtual ~IPush() = default;

    /// Asks for the device token; TokenReceived follows on a later frame. Never log the token.
    virtual void RequestToken() = 0;
    virtual eng::Event<const std::string&>& TokenReceived() = 0;
    virtual eng::Event<const PushMessage&>& MessageReceived() = 0;
};

} // namespace sdk

#pragma once
/// One ad format of the mediation provider: its SDK events, readiness, load and show of an ad unit.
#include <functional>
#include <string>

class IMediationChannel {
public:
    virtual ~IMediationChannel() = default;
    virtual void RegisterEvents() = 0;
    virtual void UnregisterEvents() = 0;
    virtual bool IsLoad(const std::string& unitId) = 0;
    virtual void Load(const std::string& unitId) = 0;
    /// Exactly one of the actions follows, later (at once only when asking the SDK throws).
    virtual void Show(const std::string& unitId, std::function<void()> successAction,
                      std::function<void()> failureAction) = 0;
};

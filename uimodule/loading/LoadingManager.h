#pragma once
/// The module's loading indicator: a dimmed full-screen panel with a spinning icon, shown while at least one
/// loading operation is open. Operations are opened and closed by id; those with a time-out are closed by the
/// manager once they are older than its time-out. One persistent instance, built in code when it wakes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"

namespace eng {
class CanvasGroup;
class GameObject;
struct Sprite;
} // namespace eng

namespace uimodule {

class LoadingManager final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "LoadingManager";

    // Settings, set where the manager is placed; one created on demand has these defaults and no sprite.
    std::shared_ptr<const eng::Sprite> sprite;
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.3f;
    /// Operations may carry a time-out, and the time-out check runs.
    bool useTimeout = true;
    /// Seconds an operation with a time-out may stay open.
    float timeoutDuration = 10;

    /// The registered manager, created on demand.
    static LoadingManager* Instance();

    /// Opens an operation and returns its id: the one given, or a new unique one when none is given (the
    /// caller passes it to FinishLoading). Opening an id that is open already keeps one operation.
    std::string StartLoading(std::string operationId = {}, bool withTimeout = true);
    /// Closes the operation of that id (an id that is not open changes nothing). Without an id, closes the
    /// oldest operation that was opened without one.
    void FinishLoading(const std::string& operationId = {});
    void ClearAllLoadingOperations();

    /// The open operations; the indicator shows while there is one.
    int ActiveOperationCount() const { return int(_activeOperations.size()); }
    bool IsOpen(const std::string& operationId) const { return _activeOperations.count(operationId) > 0; }
    bool IsIndicatorVisible() const { return _isIndicatorVisible; }
    eng::GameObject* Indicator() const;
    eng::CanvasGroup* IndicatorAlphaGroup() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    struct Operation {
        /// Monotonic seconds, so clock changes do not age it.
        double startTime = 0;
        bool hasTimeout = false;
        /// Opened without an id of the caller's.
        bool anonymous = false;
        uint64_t order = 0;
    };

    void InitializeLoadingIndicator();
    eng::Task<> CheckTimeoutsAsync(eng::CancellationToken token);
    void CheckTimeouts();
    void UpdateLoadingIndicator();
    void ShowLoadingIndicator();
    void HideLoadingIndicator();

    eng::WeakRef<eng::GameObject> _loadingIndicator;
    eng::WeakRef<eng::CanvasGroup> _indicatorAlphaGroup;
    std::map<std::string, Operation> _activeOperations;
    uint64_t _nextOrder = 0;
    bool _isIndicatorVisible = false;
    bool _registered = false;
    std::unique_ptr<eng::CancellationSource> _checkCts;
};

} // namespace uimodule

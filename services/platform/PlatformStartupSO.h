#pragma once
/// Base of the SDK start-up assets whose start runs as a cancellable background routine, one at a time.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/FrameWaits.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Log.h"
#include "services/platform/PlatformSingletonSO.h"

/// T provides SDK_NAME, `static eng::Task<bool> LaunchSdk(std::weak_ptr<T>)`, which builds the SDK's object
/// and starts it (false: it could not, already logged), and `static bool SdkStarted()`, the SDK's own started
/// flag. The routine launches, waits for that flag, then marks the asset started and calls the kept callback.
/// A cancellation ends it with the information "<SDK_NAME> 초기화가 취소되었습니다.", a failure with the
/// error "<SDK_NAME> 초기화 중 오류 발생: <what>". Destroying the asset cancels a running start.
template <class T> class PlatformStartupSO : public PlatformSingletonSO<T> {
public:
    ~PlatformStartupSO() override { CancelInitialization(); }

    /// Cancels a running start (it ends with an information log).
    void CancelInitialization() {
        if (_isInitializing && _initializeCts && !_initializeCts->IsCancellationRequested())
            _initializeCts->Cancel();
    }

    bool IsInitializing() const { return _isInitializing; }
    bool HasInitializeCancellation() const { return _initializeCts != nullptr; }

protected:
    /// Keeps the callback (replacing an earlier one) and starts the routine, named `taskName`, unless one
    /// runs.
    void StartRoutine(std::function<void()> onInitializeComplete, const char* taskName) {
        _onInitializeComplete = std::move(onInitializeComplete);
        if (_isInitializing) return;
        _isInitializing = true;
        _initializeCts = std::make_unique<eng::CancellationSource>();
        auto self = std::static_pointer_cast<T>(this->weak_from_this().lock());
        InitializeRoutine(self, _initializeCts->Token()).Forget(taskName);
    }

private:
    static eng::Task<> InitializeRoutine(std::weak_ptr<T> weak, eng::CancellationToken token) {
        std::string failure;
        bool cancelled = false;
        try {
            if (!co_await T::LaunchSdk(weak)) {
                if (auto self = weak.lock()) self->FinishRoutine();
                co_return;
            }
            co_await eng::WaitUntil([] { return T::SdkStarted(); }, token);
            if (auto self = weak.lock()) {
                self->_isInitialized = true;
                PlatformSingletonSO<T>::Complete(self->_onInitializeComplete);
            }
        } catch (const eng::OperationCanceledException&) {
            cancelled = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (cancelled)
            eng::Log::InfoF("{} 초기화가 취소되었습니다.", T::SDK_NAME);
        else if (!failure.empty())
            eng::Log::ErrorF("{} 초기화 중 오류 발생: {}", T::SDK_NAME, failure);
        if (auto self = weak.lock()) self->FinishRoutine();
    }

    void FinishRoutine() {
        _isInitializing = false;
        _initializeCts.reset();
    }

    std::function<void()> _onInitializeComplete;
    std::unique_ptr<eng::CancellationSource> _initializeCts;
    bool _isInitializing = false;
};

/*
 * Keeps a map of open operations and fades one indicator in when the map stops being empty and out
 * when it empties again. Opening, finishing, clearing and timing out all change the map first and
 * then call UpdateLoadingIndicator, which compares it with _isIndicatorVisible and acts on a
 * difference only. Awake must claim the singleton and build the indicator before OnEnable starts
 * the time-out loop. The indicator is held through weak references, and fade callbacks look
 * everything up again when they run.
 */
#include "uimodule/loading/LoadingManager.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/async/FrameWaits.h"
#include "engine/base/Clock.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "uimodule/loading/SpinnerRotator.h"
#include "uimodule/utility/PersistentSingleton.h"

namespace uimodule {

using Singleton = PersistentSingleton<LoadingManager>;

LoadingManager* LoadingManager::Instance() {
    return Singleton::Get("LoadingManager");
}

void LoadingManager::Awake() {
    // An instance whose claim fails stays unregistered: it builds no indicator, and OnEnable
    // starts no check for it.
    if (!Singleton::Claim(this)) return;
    _registered = true;
    InitializeLoadingIndicator();
}

void LoadingManager::OnEnable() {
    // useTimeout is read here for the loop, so turning it on later starts the check only at the
    // next enable.
    if (!_registered || !useTimeout) return;
    _checkCts = std::make_unique<eng::CancellationSource>();
    eng::Task<> check = CheckTimeoutsAsync(_checkCts->Token());
    check.StopOn(_checkCts->Token());
    check.Forget("[LoadingManager] time-out check");
}

void LoadingManager::OnDisable() {
    // Operations stay open while the manager is disabled and keep ageing in monotonic time, so the
    // first check after enabling can close several at once.
    if (_checkCts) _checkCts->Cancel();
}

void LoadingManager::OnDestroy() {
    if (_checkCts) _checkCts->Cancel();
    Singleton::Release(this);
}

void LoadingManager::InitializeLoadingIndicator() {
    if (!_loadingIndicator) {
        eng::GameObject* indicator = eng::GameObject::Create("LoadingIndicator", GetGameObject());
        indicator->AddComponent<eng::RectTransform>();
        auto* canvas = indicator->AddComponent<eng::Canvas>();
        canvas->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingOrder(9999);
        indicator->AddComponent<eng::CanvasScaler>()->SetScaleMode(
            eng::CanvasScaler::ScaleMode::ConstantPixelSize);
        // No hit tester: the indicator does not take touches.

        eng::GameObject* panel = eng::GameObject::Create("Panel", indicator);
        auto* panelRect = panel->AddComponent<eng::RectTransform>();
        // Anchors in opposite corners with a zero size delta stretch the panel over its whole
        // parent.
        panelRect->SetAnchors({0, 0}, {1, 1});
        panelRect->SetSizeDelta({0, 0});
        panel->AddComponent<eng::Image>()->SetColor({0, 0, 0, 0.5f});

        eng::GameObject* spinner = eng::GameObject::Create("Spinner", panel);
        auto* spinnerRect = spinner->AddComponent<eng::RectTransform>();
        // Both anchors meet in the centre, so the size delta is the spinner's full size, 100 by
        // 100.
        spinnerRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        spinnerRect->SetAnchoredPosition({0, 0});
        spinnerRect->SetSizeDelta({100, 100});
        spinner->AddComponent<eng::Image>()->SetSprite(sprite);
        spinner->AddComponent<SpinnerRotator>();
        _loadingIndicator = indicator;
    }
    eng::GameObject* indicator = _loadingIndicator.Get();
    _indicatorAlphaGroup = indicator->GetOrAddComponent<eng::CanvasGroup>();
    // Matches the initial false of _isIndicatorVisible; the first fade-in starts from this state.
    _indicatorAlphaGroup->SetAlpha(0);
    indicator->SetActive(false);
}

std::string LoadingManager::StartLoading(std::string operationId, bool withTimeout) {
    const bool anonymous = operationId.empty();
    if (anonymous) operationId = eng::Guid::NewText();
    // Assigning replaces an entry with the same id, so its start time and order begin anew. With a
    // limit of 10 seconds, an id opened at 0 and opened again at 8 runs until 18, and a single
    // FinishLoading closes it.
    _activeOperations[operationId] =
        Operation{eng::MonotonicClock::NowSeconds(), withTimeout && useTimeout, anonymous, _nextOrder++};
    UpdateLoadingIndicator();
    return operationId;
}

void LoadingManager::FinishLoading(const std::string& operationId) {
    if (!operationId.empty()) {
        if (_activeOperations.erase(operationId) == 0) return;
    } else {
        // The map is sorted by id, not by age, so the lowest order among the anonymous entries has
        // to be searched for. With orders 3, 5 and 7, where 3 was opened with a caller's id, 5 is
        // closed.
        auto oldest = _activeOperations.end();
        for (auto it = _activeOperations.begin(); it != _activeOperations.end(); ++it)
            if (it->second.anonymous &&
                (oldest == _activeOperations.end() || it->second.order < oldest->second.order))
                oldest = it;
        if (oldest == _activeOperations.end()) return;
        _activeOperations.erase(oldest);
    }
    UpdateLoadingIndicator();
}

void LoadingManager::ClearAllLoadingOperations() {
    _activeOperations.clear();
    UpdateLoadingIndicator();
}

eng::Task<> LoadingManager::CheckTimeoutsAsync(eng::CancellationToken token) {
    while (!token.IsCancellationRequested() && GetGameObject()->ActiveInHierarchy()) {
        CheckTimeouts();
        co_await eng::Delay(1.0, token);
    }
}

void LoadingManager::CheckTimeouts() {
    const double now = eng::MonotonicClock::NowSeconds();
    std::vector<std::string> expired;
    // The comparison is strict and made about once a second, so an operation with a limit of 10
    // seconds closes at the first check past it, for example at 10.4.
    for (const auto& [id, op] : _activeOperations)
        if (op.hasTimeout && now - op.startTime > double(timeoutDuration)) {
            eng::Log::Warning(fmt::format("Loading operation '{}' timed out after {}s", id, timeoutDuration));
            // Ids are collected first, because erasing inside the range-for would invalidate its
            // iterator.
            expired.push_back(id);
        }
    if (expired.empty()) return;
    for (const std::string& id : expired)
        _activeOperations.erase(id);
    UpdateLoadingIndicator();
}

void LoadingManager::UpdateLoadingIndicator() {
    const bool visible = !_activeOperations.empty();
    // With one operation open, a second one returns here, so the fade is not restarted.
    if (visible == _isIndicatorVisible) return;
    _isIndicatorVisible = visible;
    if (visible)
        ShowLoadingIndicator();
    else
        HideLoadingIndicator();
}

void LoadingManager::ShowLoadingIndicator() {
    eng::GameObject* indicator = _loadingIndicator.Get();
    eng::CanvasGroup* group = _indicatorAlphaGroup.Get();
    // Once the indicator is destroyed, operations are still tracked but nothing is shown.
    if (!indicator || !group) return;
    indicator->SetActive(true);
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(indicator);
    eng::Tweens::Fade(*group, 1, fadeInDuration);
}

void LoadingManager::HideLoadingIndicator() {
    eng::GameObject* indicator = _loadingIndicator.Get();
    eng::CanvasGroup* group = _indicatorAlphaGroup.Get();
    if (!indicator || !group) return;
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByTarget(indicator);
    const eng::WeakRef<LoadingManager> self(this);
    eng::Tweens::Fade(*group, 0, fadeOutDuration).OnComplete([self] {
        LoadingManager* manager = self.Get();
        // An operation can open during the fade-out, and the object must then stay active, so the
        // map is checked when the fade completes and not just when it starts.
        if (!manager || !manager->_activeOperations.empty()) return;
        if (eng::GameObject* live = manager->_loadingIndicator.Get()) live->SetActive(false);
    });
}

eng::GameObject* LoadingManager::Indicator() const {
    return _loadingIndicator.Get();
}

eng::CanvasGroup* LoadingManager::IndicatorAlphaGroup() const {
    return _indicatorAlphaGroup.Get();
}

} // namespace uimodule

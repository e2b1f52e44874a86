/*
 * Plays a view's open or close through the shared transition object of the requested type.
 * PlayAsync kills the tweens on the view's object, cancels the view's previous call, links a fresh
 * per-view token with the caller's, and then awaits the transition. The transition objects hold no
 * view; what belongs to a view sits in its TweenBinding, kept with its cancellation source in two
 * static maps keyed by the rect's instance id. Neither map is locked, so calls belong on one
 * thread.
 */
#include "uimodule/tween/UITweenSystem.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "uimodule/tween/ITweenAction.h"
#include "uimodule/tween/transitions/Bounce.h"
#include "uimodule/tween/transitions/DownUp.h"
#include "uimodule/tween/transitions/Elastic.h"
#include "uimodule/tween/transitions/Fade.h"
#include "uimodule/tween/transitions/LeftRight.h"
#include "uimodule/tween/transitions/Modal.h"
#include "uimodule/tween/transitions/None.h"
#include "uimodule/tween/transitions/Popup.h"
#include "uimodule/tween/transitions/RightLeft.h"
#include "uimodule/tween/transitions/Rotation.h"
#include "uimodule/tween/transitions/Scale.h"
#include "uimodule/tween/transitions/UpDown.h"

namespace uimodule {
namespace {

/// One shared transition object per type, created in this order on first use and never changed.
const std::map<UITweenType, std::unique_ptr<BaseTween>>& TweenActions() {
    // The lambda runs once, when the function is first called. The map is const afterwards, so
    // references to its transitions stay valid until the program ends.
    static const std::map<UITweenType, std::unique_ptr<BaseTween>> actions = [] {
        std::map<UITweenType, std::unique_ptr<BaseTween>> m;
        auto add = [&](UITweenType type, std::unique_ptr<BaseTween> action) {
            // emplace keeps the first entry for a type, so a second add of the same type would
            // have no effect.
            m.emplace(type, std::move(action));
        };
        // Lookup falls back on this entry through at(), which would throw if it were absent.
        add(UITweenType::None, std::make_unique<None>());
        add(UITweenType::Scale, std::make_unique<Scale>());
        add(UITweenType::Fade, std::make_unique<Fade>());
        add(UITweenType::UpDown, std::make_unique<UpDown>());
        add(UITweenType::DownUp, std::make_unique<DownUp>());
        add(UITweenType::LeftRight, std::make_unique<LeftRight>());
        add(UITweenType::RightLeft, std::make_unique<RightLeft>());
        add(UITweenType::Bounce, std::make_unique<Bounce>());
        add(UITweenType::Modal, std::make_unique<Modal>());
        add(UITweenType::Popup, std::make_unique<Popup>());
        add(UITweenType::Rotation, std::make_unique<Rotation>());
        add(UITweenType::Elastic, std::make_unique<Elastic>());
        return m;
    }();
    return actions;
}

// Finds the transition for a type without ever failing on an unknown one. A value such as 99 has
// no entry, is logged as "99" by ToString, and gets the None transition.
BaseTween& Lookup(UITweenType type) {
    const auto& actions = TweenActions();
    if (auto it = actions.find(type); it != actions.end()) return *it->second;
    eng::Log::Warning("[UITweenSystem] 정의되지 않은 Tween 타입입니다: " + ToString(type) +
                      ". None으로 대체합니다.");
    return *actions.at(UITweenType::None);
}

/// Per view, by the instance id of its rect: the source of its last open or close.
std::unordered_map<int, eng::CancellationSource>& ActiveAnimations() {
    // Entries outlive their animations: a new open or close replaces the view's source, and
    // CleanupAnimation removes it.
    static std::unordered_map<int, eng::CancellationSource> sources;
    return sources;
}

/// Per view: what its transitions keep of it. Entries of views that are gone are dropped as new ones come.
std::unordered_map<int, std::shared_ptr<TweenBinding>>& Bindings() {
    static std::unordered_map<int, std::shared_ptr<TweenBinding>> bindings;
    return bindings;
}

std::shared_ptr<TweenBinding> BindingOf(eng::RectTransform& viewRect) {
    auto& bindings = Bindings();
    auto it = bindings.find(viewRect.GetInstanceID());
    // The id alone is not enough. The stored binding must also hold this very rect, so one that
    // was never bound, or whose rect is gone, is replaced.
    if (it != bindings.end() && it->second->Rect() == &viewRect) return it->second;
    // Swept before the insert, because the new binding has no rect yet and must not be taken for a
    // dead one. A running transition holds its own shared_ptr, so losing the map entry does not
    // destroy the binding under it.
    std::erase_if(bindings, [](const auto& entry) { return !entry.second->rect.IsAlive(); });
    auto binding = std::make_shared<TweenBinding>();
    bindings[viewRect.GetInstanceID()] = binding;
    return binding;
}

// Ends the wait of the view's previous call and returns a token for the new one. The source has to
// be replaced, since a cancelled one stays cancelled and would stop the new call at once.
eng::CancellationToken CreateCancellationToken(eng::RectTransform& viewRect) {
    auto& sources = ActiveAnimations();
    const int key = viewRect.GetInstanceID();
    if (auto it = sources.find(key); it != sources.end()) it->second.Cancel();
    sources[key] = eng::CancellationSource();
    return sources[key].Token();
}

} // namespace

ITweenAction& UITweenSystem::GetTweenAction(UITweenType type) {
    return Lookup(type);
}

eng::Task<bool> UITweenSystem::PlayOpenAnimationAsync(eng::RectTransform* viewRect, UITweenType type,
                                                      eng::CancellationToken cancellationToken) {
    return PlayAsync(viewRect, type, cancellationToken, true);
}

eng::Task<bool> UITweenSystem::PlayCloseAnimationAsync(eng::RectTransform* viewRect, UITweenType type,
                                                       eng::CancellationToken cancellationToken) {
    return PlayAsync(viewRect, type, cancellationToken, false);
}

// Shared body of open and close. Failures and cancellation inside the try come back as false, so
// callers need only look at the result.
eng::Task<bool> UITweenSystem::PlayAsync(eng::RectTransform* viewRect, UITweenType type,
                                         eng::CancellationToken cancellationToken, bool open) {
    const std::string operation = open ? "PlayOpenAnimationAsync" : "PlayCloseAnimationAsync";
    if (!viewRect) {
        eng::Log::Error("[UITweenSystem] " + operation + ": viewRect is null");
        co_return false;
    }
    // Copied before the first await, so the cancellation message can be written even if the view
    // has been destroyed in the meantime.
    const std::string name = viewRect->GetGameObject()->GetName();
    try {
        if (eng::TweenManager* tweens = eng::TweenManager::Current())
            tweens->KillByTarget(viewRect->GetGameObject());
        const eng::CancellationToken perView = CreateCancellationToken(*viewRect);
        // Cancelled by the caller's token, by the next open or close of this view, or by
        // CleanupAnimation. The source lives in the coroutine frame, which is why the transitions
        // are awaited here and not returned as tasks.
        eng::CancellationSource combined =
            eng::CancellationSource::CreateLinked({cancellationToken, perView});
        BaseTween& action = Lookup(type);
        std::shared_ptr<TweenBinding> binding = BindingOf(*viewRect);
        if (open) {
            // Must finish before PlayTweenAsync, which animates from the state it prepares and
            // uses the binding it was given.
            co_await action.TweenSetAsync(binding, viewRect, combined.Token());
            co_return co_await action.PlayTweenAsync(binding, combined.Token());
        }
        // A close plays on the view it is asked for, also one that was never opened by a transition.
        if (!binding->Rect()) binding->Bind(*viewRect, action.Name());
        co_return co_await action.CloseTweenAsync(binding, combined.Token());
    } catch (const eng::OperationCanceledException&) {
        // Being replaced by a newer call is normal, so this is logged as information and not as an
        // error.
        eng::Log::Info("[UITweenSystem] " + operation + " was cancelled for " + name);
        co_return false;
    } catch (const std::exception& e) {
        eng::Log::Error("[UITweenSystem] Error in " + operation + ": " + e.what() + "\n");
        co_return false;
    }
}

void UITweenSystem::CleanupAnimation(eng::RectTransform* viewRect) {
    if (!viewRect) return;
    auto& sources = ActiveAnimations();
    auto it = sources.find(viewRect->GetInstanceID());
    if (it == sources.end()) return;
    // Cancelled before it is erased, so that a call still waiting on the token is released. The
    // view's binding is left in its own map for later calls.
    it->second.Cancel();
    sources.erase(it);
}

bool UITweenSystem::HasActiveAnimation(const eng::RectTransform* viewRect) {
    // True from the first open or close until CleanupAnimation, even after the sequence has ended,
    // so it does not tell whether the view is still moving.
    return viewRect && ActiveAnimations().count(viewRect->GetInstanceID()) > 0;
}

} // namespace uimodule

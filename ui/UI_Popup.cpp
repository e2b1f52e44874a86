/*
 * Takes a popup through hidden, opening, open and closing, paced by the tween components below it.
 * Each part starts after its own delay and reports back; when the reports reach the total, the
 * popup counts as open or, on closing, is handed to the UI manager. _showing is stepped on every
 * enable and disable, and the callbacks carry the value they started with, so late ones are
 * ignored. Enabling also clears the open and close listeners, so they have to be added for each
 * showing.
 */
#include "ui/UI_Popup.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "ui/UIManager.h"
#include "ui/UITweenComponent.h"

bool UI_Popup::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* body = go->FindChild(BODY))
        _rect = body->GetComponent<eng::RectTransform>();
    else
        eng::Log::WarningF("[UI_Popup] '{}' has no child '{}'", go->GetName(), BODY);
    _canvas = go->GetOrAddComponent<eng::Canvas>();
    _scaler = go->GetOrAddComponent<eng::CanvasScaler>();
    go->GetOrAddComponent<eng::GraphicRaycaster>();
    SetCanvas();
    return true;
}

void UI_Popup::SetCanvas() {
    _canvas->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
    _canvas->SetOverrideSorting(true);
    _scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    _scaler->SetReferenceResolution(ScreenManager::ReferenceResolution());
    // The canvas stays off until a part starts, FinishOpen runs or an opening has nothing to play.
    _canvas->SetEnabled(false);
}

void UI_Popup::SetOrder(int order) {
    Initialize();
    if (_canvas) _canvas->SetSortingOrder(order);
}

void UI_Popup::EnableCanvas() {
    if (_canvas) _canvas->SetEnabled(true);
}

std::vector<UITweenComponent*> UI_Popup::SortedParts() const {
    auto parts = GetGameObject()->GetComponentsInChildren<UITweenComponent>(true);
    // A stable sort keeps parts of equal delay in the order they were found.
    std::stable_sort(parts.begin(), parts.end(), [](const UITweenComponent* a, const UITweenComponent* b) {
        return a->Delay() < b->Delay();
    });
    return parts;
}

void UI_Popup::OnEnable() {
    UI::OnEnable();
    ++_showing;
    _onOpenCompleted.Clear();
    _onClosed.Clear();
    PlayOpenTweens();
}

void UI_Popup::OnDisable() {
    // Reports of this showing's animations no longer count; running animations end at their rest pose.
    ++_showing;
    for (Part& part : _parts)
        part.delayedCall.Kill();
    _parts.clear();
    // _showing has been stepped and _parts emptied by now, so a completion callback set off here
    // changes nothing.
    for (UITweenComponent* part : SortedParts())
        part->CompleteTween();
    _state = State::Hidden;
}

void UI_Popup::PlayOpenTweens() {
    _state = State::Opening;
    _parts.clear();
    _completed = 0;
    std::vector<UITweenComponent*> components = SortedParts();
    _total = int(components.size());
    if (components.empty()) {
        OpenFinished();
        EnableCanvas();
        return;
    }
    const uint64_t showing = _showing;
    for (size_t i = 0; i < components.size(); ++i) {
        _parts.push_back(Part{components[i], {}});
        Part& part = _parts.back();
        // An inactive part is not played but counts as done, or the total would never be reached:
        // with three parts and one inactive, two reports finish the opening.
        if (!components[i]->GetGameObject()->ActiveInHierarchy()) {
            part.done = true;
            ++_completed;
            continue;
        }
        // The callback holds the index rather than the part, because later push_backs may move the
        // elements.
        part.delayedCall = eng::Tweens::DelayedCall(
                               components[i]->Delay(), [this, i, showing] { StartPart(i, showing); }, true)
                               .SetLink(GetGameObject());
    }
    if (_completed == _total) {
        OpenFinished();
        EnableCanvas();
    }
}

void UI_Popup::StartPart(size_t index, uint64_t showing) {
    if (showing != _showing || index >= _parts.size()) return;
    Part& part = _parts[index];
    if (part.started || part.done) return;
    part.started = true;
    EnableCanvas();
    UITweenComponent* component = part.component.Get();
    // A component destroyed during its delay counts as opened, so the popup does not wait for it.
    if (!component) {
        PartOpened(index, showing);
        return;
    }
    component->PlayTween([this, index, showing] { PartOpened(index, showing); });
}

void UI_Popup::PartOpened(size_t index, uint64_t showing) {
    // A part may be reported both by its tween and by FinishOpen; the done flag lets it count
    // once.
    if (showing != _showing || index >= _parts.size() || _parts[index].done) return;
    _parts[index].done = true;
    ++_completed;
    if (_completed == _total && _state == State::Opening) OpenFinished();
}

void UI_Popup::OpenFinished() {
    // Set before the listeners run, so that a Close called from one of them finds the popup open
    // and goes ahead.
    _state = State::Open;
    OnOpenComplete();
    _onOpenCompleted.Raise();
    _onOpenCompleted.Clear();
}

// Brings an opening to its end at once. A part still waiting for its delay is started and
// completed in one go, and a running one is completed. Callbacks run inside the loop and may hide
// or reopen the popup, hence the repeated checks of _showing and of the size.
void UI_Popup::FinishOpen() {
    const uint64_t showing = _showing;
    for (size_t i = 0; i < _parts.size() && showing == _showing; ++i) {
        if (_parts[i].done) continue;
        // Otherwise the pending call would still fire later for a part already dealt with.
        _parts[i].delayedCall.Kill();
        UITweenComponent* component = _parts[i].component.Get();
        if (component) {
            if (!_parts[i].started) {
                _parts[i].started = true;
                EnableCanvas();
                component->PlayTween([this, i, showing] { PartOpened(i, showing); });
            }
            component->CompleteTween();
        }
        // A part whose animation could not start never reports; it counts as opened all the same.
        if (showing == _showing && i < _parts.size() && !_parts[i].done) PartOpened(i, showing);
    }
    if (showing != _showing) return;
    EnableCanvas();
    if (_state == State::Opening) OpenFinished();
}

void UI_Popup::Close() {
    if (_state == State::Hidden || _state == State::Closing) return;
    if (_state == State::Opening) {
        FinishOpen();
        // A listener of the opening may already have closed or hidden the popup.
        if (_state != State::Open) return;
    }
    _state = State::Closing;
    const uint64_t showing = _showing;
    // The listeners hear of the closing before its animation plays, not after it.
    _onClosed.Raise();
    _onClosed.Clear();
    // A listener may have disabled or reopened the popup, and this closing is then out of date.
    if (showing != _showing || _state != State::Closing) return;
    PlayCloseTweens();
}

void UI_Popup::PlayCloseTweens() {
    _parts.clear();
    _completed = 0;
    std::vector<UITweenComponent*> components = SortedParts();
    _total = int(components.size());
    const uint64_t showing = _showing;
    for (UITweenComponent* component : components) {
        _parts.push_back(Part{component, {}});
        Part& part = _parts.back();
        if (!component->GetGameObject()->ActiveInHierarchy()) {
            part.done = true;
            ++_completed;
            continue;
        }
        // Held weakly, because the component can be destroyed during the delay; it then counts as
        // closed.
        eng::WeakRef<UITweenComponent> ref(component);
        part.delayedCall = eng::Tweens::DelayedCall(
                               component->Delay(),
                               [this, ref, showing] {
                                   if (showing != _showing) return;
                                   if (UITweenComponent* c = ref.Get())
                                       c->CloseTween([this, showing] { PartClosed(showing); });
                                   else
                                       PartClosed(showing);
                               },
                               true)
                               .SetLink(GetGameObject());
    }
    // With no active part there is nothing to wait for and the popup closes at once.
    if (_completed == _total) CloseFinished();
}

void UI_Popup::PartClosed(uint64_t showing) {
    if (showing != _showing) return;
    // Unlike PartOpened this has no check per part, so each part must report only once.
    if (++_completed == _total) CloseFinished();
}

void UI_Popup::CloseFinished() {
    // The state stays Closing here; OnDisable sets it to Hidden.
    if (UIManager* manager = Main::UI()) manager->ClosePopup(this);
}

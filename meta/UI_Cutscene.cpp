/*
 * Plays a story as a growing chat list. Set looks up the lines of a key and rewinds, each accepted
 * tap adds the cell of the line at _idx and scrolls to it, and the tap after the last line shows
 * the close control. Taps come from the dim button and from the scroll view, which share one
 * handler and its time guard. OnRelease empties the list and drops the scroll view's subscription.
 */
#include "meta/UI_Cutscene.h"

#include <fmt/format.h>

#include "data/CutType.h"
#include "data/DataManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/SFXType.h"
#include "frame/utilities/Extensions.h"
#include "meta/UI_Cutscene_Cell.h"
#include "meta/UI_Cutscene_Illust.h"
#include "meta/UI_CutsceneScrollView.h"
#include "ui/UI_NoPressButton.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

bool UI_Cutscene::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _cutsceneButton = Extensions::FindChild<UI_NoPressButton>(go, "click_dim");
    _titleText = Extensions::FindChild<UI_Text>(go, "text_Title");
    _scrollView = Extensions::FindChild<UI_CutsceneScrollView>(go, "CutSceneScrollView");
    _closeButton = Extensions::FindChild(go, "close_Cutscene");
    return true;
}

bool UI_Cutscene::IsCloseShown() const {
    return _closeButton && _closeButton->ActiveSelf();
}

void UI_Cutscene::Set(uint32_t chapter, uint32_t scene, uint32_t group) {
    Initialize();
    if (_closeButton) _closeButton->SetActive(false);
    // Each number is padded to at least two digits: chapter 1, scene 2, group 13 gives "01_02_13",
    // and the title is then read under "cutscene_01_02_13".
    _key = fmt::format("{:02}_{:02}_{:02}", chapter, scene, group);
    DataManager* data = Main::Data();
    const CutsceneDataSO* table = data ? data->CutsceneDataSo() : nullptr;
    const CutsceneDataSO::Lines* lines = table ? table->GetProperty(_key) : nullptr;
    if (!lines || lines->empty()) {
        eng::Log::Error("[UICutscene] properties are null");
        _properties.clear();
        // Nothing to tell: the story ends at once instead of waiting for a close that never shows.
        Close();
        return;
    }
    _properties = *lines;
    if (LocalizationManager* locale = Main::Locale(); locale && _titleText)
        _titleText->SetText(locale->Get(LocaleTable::Cutscene, "cutscene_" + _key));
    _idx = 1;
    // A time far in the past, so that the guard lets the first tap through.
    _lastClickTime = -1e9;
    if (_cutsceneButton) _cutsceneButton->SetEvent(this, &UI_Cutscene::OnClick);
    if (_scrollView) {
        _scrollView->OnClickDetected.Remove(this, &UI_Cutscene::OnClick);
        _scrollView->OnClickDetected.Add(this, &UI_Cutscene::OnClick);
    }
}

void UI_Cutscene::OnClick() {
    // A monotonic clock: a wall clock set back would otherwise block taps.
    const double now = eng::MonotonicClock::NowSeconds();
    // A dropped tap does not move the stored time, so quick tapping still advances: of taps at
    // 0.00, 0.06 and 0.12 s the first and the third count.
    if (now - _lastClickTime < TAP_GUARD) return;
    _lastClickTime = now;
    // The index counts from 1, so with three lines the third tap leaves it at 4 and the fourth
    // lands here, as do later ones, since it no longer moves.
    if (_idx > int(_properties.size())) {
        if (_closeButton) {
            _closeButton->GetTransform().SetAsLastSibling();
            _closeButton->SetActive(true);
        }
        return;
    }
    const CutsceneProperty& row = *_properties[size_t(_idx - 1)];
    UIManager* ui = Main::UI();
    eng::GameObject* content =
        _scrollView && _scrollView->Content() ? _scrollView->Content()->GetGameObject() : nullptr;
    if (ui && content) {
        // Any type but Illust takes a character cell, whose side picks the prefab. That cell also
        // needs the line number, because its text key is built from it.
        if (row.type == CutType::Illust) {
            if (auto* illust = ui->Instantiate<UI_Cutscene_Illust>(CELL_ILLUST, content)) illust->Set(row);
        } else {
            if (auto* cell = ui->Instantiate<UI_Cutscene_Cell>(row.isLeft ? CELL_LEFT : CELL_RIGHT, content))
                cell->Set(row, _idx);
        }
    }
    // Moves on even when no cell could be made, so a missing prefab costs one line and does not
    // hold up the story.
    ++_idx;
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Cutscene, 1);
    Haptic::Weak();
    if (_scrollView) {
        // The layout has to take in the new cell first, or the scroll would aim at the bottom of
        // the shorter list.
        _scrollView->RefreshLayout();
        _scrollView->ScrollToBottom(SCROLL_DURATION, eng::Ease::OutQuad);
    }
}

// Set also comes here for a key without lines, so whoever waits for the event is released in that
// case too.
void UI_Cutscene::Close() {
    UI_Popup::Close();
    GameEvents::OnCutsceneClose.Raise();
}

void UI_Cutscene::OnRelease() {
    UI_Popup::OnRelease();
    _idx = 1;
    _properties.clear();
    if (_scrollView) _scrollView->OnClickDetected.Remove(this, &UI_Cutscene::OnClick);
    eng::RectTransform* content = _scrollView ? _scrollView->Content() : nullptr;
    if (!content) return;
    UIManager* ui = Main::UI();
    eng::Transform& list = content->GetTransform();
    // Runs backwards so that removing a child does not shift the indices still to be visited.
    for (int i = list.ChildCount() - 1; i >= 1; --i) {
        eng::GameObject* child = list.GetChild(i)->GetGameObject();
        if (UI* cell = child->GetComponent<UI>(); cell && ui && !cell->PoolKey().empty())
            ui->Destroy(cell);
        else
            eng::GameObject::Destroy(child);
    }
}

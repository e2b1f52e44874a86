/*
 * Shows one pass track as a list of cells and keeps it in step with purchases and claims. Set
 * stores the rows and builds the list, then holds scrolling until OnOpened releases it. A purchase
 * rebuilds the cells through UpdateUI, while a claim only scrolls the list, since the claiming
 * cell repaints itself.
 */
#include "features/UI_Pass_Page.h"

#include "data/PassProperty.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "features/UI_Pass_Cell.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_ScrollView.h"

bool UI_Pass_Page::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _scrollView = Extensions::FindChild<UI_ScrollView>(go, "scrollView");
    _iapButton = Extensions::FindChild<UI_IAPButton>(go, "button_IAP");
    _passPrefs = Prefs::Get<PassPrefs>();
    if (_iapButton) {
        // Removing first keeps a single subscription. It lasts until OnDestroy, so a page on a
        // hidden tab also picks up a purchase.
        GameEvents::OnIAPPurchased.Remove(this, &UI_Pass_Page::OnPurchased);
        GameEvents::OnIAPPurchased.Add(this, &UI_Pass_Page::OnPurchased);
    }
    return true;
}

void UI_Pass_Page::OnEnable() {
    UI::OnEnable();
    // Claim events are followed only while the page is enabled, so the hidden tabs do not scroll.
    GameEvents::OnPassRewarded.Remove(this, &UI_Pass_Page::AutoScroll);
    GameEvents::OnPassRewarded.Add(this, &UI_Pass_Page::AutoScroll);
}

void UI_Pass_Page::OnDisable() {
    GameEvents::OnPassRewarded.Remove(this, &UI_Pass_Page::AutoScroll);
    UI::OnDisable();
}

void UI_Pass_Page::OnDestroy() {
    GameEvents::OnIAPPurchased.Remove(this, &UI_Pass_Page::OnPurchased);
    GameEvents::OnPassRewarded.Remove(this, &UI_Pass_Page::AutoScroll);
    UI::OnDestroy();
}

void UI_Pass_Page::Set(const std::vector<std::shared_ptr<PassProperty>>& properties) {
    Initialize();
    _properties = properties;
    // The first row decides the track for the whole page; an empty list or a null first row gives
    // None.
    _type = !_properties.empty() && _properties.front() ? _properties.front()->type : PassType::None;
    if (_iapButton) _iapButton->Set();
    UpdateUI();
    // Each opening starts at the first step; the list holds still while the popup grows in, since its bounds
    // are measured on screen.
    if (_scrollView) {
        _scrollView->Initialize();
        _scrollView->RefreshLayout();
        _scrollView->ScrollToTop();
        _scrollView->SetEnabled(false);
    }
}

void UI_Pass_Page::OnOpened() {
    if (!_scrollView) return;
    _scrollView->SetEnabled(true);
    _scrollView->ScrollToTop();
    _scrollView->StopScroll();
}

// Progress and purchase state are read once and handed to every cell, so the whole list is drawn
// from the same values.
void UI_Pass_Page::UpdateUI() {
    if (!_passPrefs) return;
    const int32_t progress = _passPrefs->GetProgress(_type);
    const bool purchased = _passPrefs->IsPurchased(_type);
    eng::RectTransform* content = _scrollView ? _scrollView->Content() : nullptr;
    if (content)
        _cells = GenerateCellsFromData(1, 1).GenerateUI<std::shared_ptr<PassProperty>, UI_Pass_Cell>(
            _properties, &content->GetTransform(),
            [progress, purchased](const std::shared_ptr<PassProperty>& row, UI_Pass_Cell* cell) {
                // A null row counts as locked, and the short circuit keeps its goal from being
                // read.
                cell->Set(row, !row || progress < row->goal, purchased);
            });
    if (_iapButton) _iapButton->GetGameObject()->SetActive(!purchased);
}

bool UI_Pass_Page::IsRewardable() const {
    return _passPrefs && _passPrefs->HasRewardable(_type);
}

// Called from within a cell's claim, after it is recorded, so the step just claimed counts only if
// its other tier is still open. Cells follow the row order: with steps 2 and 5 claimable, it stops
// at 2.
void UI_Pass_Page::AutoScroll() {
    if (_cells.empty() || !_scrollView) return;
    _scrollView->RefreshLayout();
    for (UI_Pass_Cell* cell : _cells)
        if (cell->IsRewardable()) {
            _scrollView->ScrollToChild(&cell->GetTransform(), 0.3f, eng::Ease::OutBack);
            return;
        }
    _scrollView->ScrollToTop(0.3f, eng::Ease::OutQuad);
}

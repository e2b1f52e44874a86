/*
 * Builds a page's sections and scrolls to the first one with something to claim. Set and
 * SetCharacter each replace the sections from their own kind of data and clear the other kind.
 * Scrolling runs as a delayed task, started after filling, on enabling and after each claim while
 * the page is enabled. Disabling the page cancels that task through a shared cancellation source.
 */
#include "features/collectionbook/UI_CollectionBook_Page.h"

#include "engine/async/FrameWaits.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "features/collectionbook/UI_CollectionBook_Section.h"
#include "frame/managers/GameEvents.h"
#include "ui/GenerateCellsFromData.h"

bool UI_CollectionBook_Page::Initialize() {
    if (!UI_ScrollView::Initialize()) return false;
    if (eng::RectTransform* content = Content())
        _contentSizeFitter = content->GetGameObject()->GetComponent<eng::ContentSizeFitter>();
    return true;
}

void UI_CollectionBook_Page::OnEnable() {
    UI_ScrollView::OnEnable();
    GameEvents::OnCollectionReward.Remove(this, &UI_CollectionBook_Page::AutoScroll);
    GameEvents::OnCollectionReward.Add(this, &UI_CollectionBook_Page::AutoScroll);
    // A page filled while its tab was hidden skipped its scroll, so it is made up for here.
    AutoScroll();
}

void UI_CollectionBook_Page::OnDisable() {
    GameEvents::OnCollectionReward.Remove(this, &UI_CollectionBook_Page::AutoScroll);
    _scrollCts.Cancel();
    // A cancelled source stays cancelled, so a fresh one is needed or every scroll after the next
    // enabling would stop at once.
    _scrollCts = eng::CancellationSource();
    UI_ScrollView::OnDisable();
}

void UI_CollectionBook_Page::Set(const ItemDataSO::GroupMap& properties) {
    Initialize();
    // The page keeps its own copy, so the caller's map need not outlive the call.
    _properties = properties;
    _characterProperties.clear();
    // The generator is given a list, so the map is flattened into pairs, which keep the map's
    // order and so the order of the sections.
    std::vector<std::pair<int, ItemDataSO::Rows>> groups;
    for (const auto& [group, rows] : _properties)
        groups.emplace_back(group, rows);
    _sections =
        GenerateCellsFromData().GenerateUI<std::pair<int, ItemDataSO::Rows>, UI_CollectionBook_Section>(
            groups, Content() ? &Content()->GetTransform() : nullptr,
            [](const std::pair<int, ItemDataSO::Rows>& entry, UI_CollectionBook_Section* section) {
                section->Set(entry.first, entry.second);
            });
    AutoScroll();
}

void UI_CollectionBook_Page::SetCharacter(
    const std::vector<std::vector<const CharacterProperty*>>& properties) {
    Initialize();
    _properties = {};
    _characterProperties = properties;
    // The generator reads the page's own copy, and the sections follow the order of its lists;
    // each inner list becomes one section.
    _sections =
        GenerateCellsFromData().GenerateUI<std::vector<const CharacterProperty*>, UI_CollectionBook_Section>(
            _characterProperties, Content() ? &Content()->GetTransform() : nullptr,
            [](const std::vector<const CharacterProperty*>& list, UI_CollectionBook_Section* section) {
                section->SetCharacter(list);
            });
    AutoScroll();
}

// Stops at the first section that has a claim; a page with no sections returns false.
bool UI_CollectionBook_Page::IsAnyRewardable() const {
    for (const UI_CollectionBook_Section* section : _sections)
        if (section->AnyRewardableCell()) return true;
    return false;
}

void UI_CollectionBook_Page::AutoScroll() {
    // A hidden page starts no task; OnEnable calls again once it is shown.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    eng::Task<> routine = AutoScrollRoutine();
    // Ties the task to the page being enabled, so that it does not resume after the delay on a
    // hidden page.
    routine.StopOn(_scrollCts.Token());
    routine.Forget("UI_CollectionBook_Page auto-scroll");
}

eng::Task<> UI_CollectionBook_Page::AutoScrollRoutine() {
    if (_sections.empty()) co_return;
    RefreshLayout();
    // The new sections need a moment to get their sizes; scrolling at once would aim at positions
    // from an unfinished layout.
    co_await eng::Delay(SETTLE_DELAY);
    if (_contentSizeFitter) {
        // Switching the fitter off and on makes it measure the content again, and the refresh
        // after it applies that height before any position is used.
        _contentSizeFitter->SetEnabled(false);
        _contentSizeFitter->SetEnabled(true);
    }
    RefreshLayout();
    // Sections are tried from top to bottom and hidden ones skipped: if the second and fourth both
    // have claims, the page goes to the second, and to the fourth once the second is cleared.
    for (UI_CollectionBook_Section* section : _sections)
        if (section->GetGameObject()->ActiveSelf() && section->AnyRewardableCell()) {
            ScrollToChild(&section->GetTransform(), SCROLL_DURATION, eng::Ease::OutBack);
            co_return;
        }
    ScrollToTop(SCROLL_DURATION, eng::Ease::OutQuad);
}

/*
 * Drives a popup of four pass pages behind a tab menu, with an alert mark for each pass.
 * Initialize finds the parts by name, Set fills each page with its saved steps and selects the
 * first tab, and the tab group's index event then decides which page is active. The alerts follow
 * the saved records and are refreshed at each Set and whenever a pass reward is taken.
 */
#include "features/UI_Pass.h"

#include "data/PassType.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "features/UI_Pass_MenuToggle.h"
#include "features/UI_Pass_Page.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_ToggleGroup.h"

namespace {

// This array and the two below are matched by index, and the tab group's index picks from the same
// order. A new pass or a reordering must change all of them and the tabs together.
constexpr std::array<PassType, 4> TYPES = {PassType::Attendance, PassType::Level, PassType::Merge,
                                           PassType::Order};
constexpr std::array<const char*, 4> PAGES = {"Page_Attendance", "Page_Level", "Page_Merge", "Page_Order"};
constexpr std::array<const char*, 4> ALERTS = {"alert_Attendance", "alert_Level", "alert_Merge",
                                               "alert_Order"};

} // namespace

bool UI_Pass::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    for (size_t i = 0; i < TYPES.size(); ++i) {
        _pages[i] = Extensions::FindChild<UI_Pass_Page>(go, PAGES[i]);
        _alerts[i] = Extensions::FindChild(go, ALERTS[i]);
    }
    _menuLine = Extensions::FindChild<eng::Canvas>(go, "line_Menu");
    if (_menuLine) _menuLine->SetOverrideSorting(true);
    _toggleGroup = Extensions::FindChild<UI_ToggleGroup>(go, "toggleGroup_Menu");
    _passPrefs = Prefs::Get<PassPrefs>();
    GameEvents::OnPassRewarded.Remove(this, &UI_Pass::UpdateAlert);
    GameEvents::OnPassRewarded.Add(this, &UI_Pass::UpdateAlert);
    return true;
}

void UI_Pass::Set() {
    Initialize();
    for (size_t i = 0; i < TYPES.size(); ++i) {
        if (!_pages[i]) continue;
        const PassPrefs::Steps* steps = _passPrefs ? _passPrefs->GetPassProperties(TYPES[i]) : nullptr;
        // Without saved records a page is still set, with an empty list of steps.
        _pages[i]->Set(steps ? *steps : PassPrefs::Steps{});
    }
    if (_toggleGroup) {
        _toggleGroup->Initialize();
        // Subscribed before the first tab is selected, so ActivePage can hear that selection. The
        // removal keeps repeated Set calls from adding it twice.
        _toggleGroup->OnIndexChanged.Remove(this, &UI_Pass::ActivePage);
        _toggleGroup->OnIndexChanged.Add(this, &UI_Pass::ActivePage);
        _toggleGroup->SetActiveIndex(0, true);
    } else {
        // With no tab group no index event will come, so the first page is shown directly.
        ActivePage(0);
    }
    UpdateAlert();
    eng::Canvas::ForceUpdateCanvases();
}

void UI_Pass::ActivePage(int index) {
    // Every page is switched on each call, so at most one stays visible; an index outside 0 to 3
    // hides them all.
    for (size_t i = 0; i < _pages.size(); ++i)
        if (_pages[i]) _pages[i]->GetGameObject()->SetActive(int(i) == index);
}

void UI_Pass::UpdateAlert() {
    // Without records the marks are switched off.
    for (size_t i = 0; i < TYPES.size(); ++i)
        if (_alerts[i]) _alerts[i]->SetActive(_passPrefs && _passPrefs->HasRewardable(TYPES[i]));
}

void UI_Pass::SetOrder(int order) {
    UI_Popup::SetOrder(order);
    // Follows the popup's own canvas, which the base call handles first: at order 10 the line is
    // drawn at 12. The number counts because Initialize turned on override sorting.
    if (_menuLine && _canvas) _menuLine->SetSortingOrder(_canvas->SortingOrder() + 2);
    if (!_toggleGroup) return;
    for (UI_Toggle* toggle : _toggleGroup->Toggles())
        if (auto* tab = dynamic_cast<UI_Pass_MenuToggle*>(toggle)) tab->UpdateSortingOrder();
}

void UI_Pass::OnOpenComplete() {
    UI_Popup::OnOpenComplete();
    // Pages learn of the opening only once it has completed, and hidden pages are told as well.
    for (UI_Pass_Page* page : _pages)
        if (page) page->OnOpened();
}

void UI_Pass::OnDestroy() {
    GameEvents::OnPassRewarded.Remove(this, &UI_Pass::UpdateAlert);
    if (_toggleGroup) _toggleGroup->OnIndexChanged.Remove(this, &UI_Pass::ActivePage);
    UI_Popup::OnDestroy();
}

/*
 * Binds the shop popup to its template and splits its blocks over two tabs. Initialize finds the
 * blocks and maps the ones it found by type; Set then refreshes their contents and picks a tab. A
 * tab change travels from the toggle group through OnIndexChanged to SwitchMenu, which shows or
 * hides whole blocks. A block absent from the template never enters the map, so the switching code
 * needs no null test.
 */
#include "features/UI_Shop.h"

#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "features/UI_Shop_FreeDia.h"
#include "features/UI_Shop_LimitedGoods.h"
#include "features/UI_Shop_Packages.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_ToggleGroup.h"

// The buy buttons are appended rather than rebuilt, so the early return is what keeps repeated
// calls from Set from listing them twice.
bool UI_Shop::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _freeDia = Extensions::FindChild<UI_Shop_FreeDia>(go, "FreeDia");
    _packages = Extensions::FindChild<UI_Shop_Packages>(go, "Packages");
    if (eng::GameObject* found = Extensions::FindChild(go, "DiaPackages"))
        _diaPackages = &found->GetTransform();
    _limitedGoods = Extensions::FindChild<UI_Shop_LimitedGoods>(go, "LimitedGoods");
    for (UI_IAPButton* button : go->GetComponentsInChildren<UI_IAPButton>(false))
        _iapButtons.emplace_back(button);
    _toggleGroup = Extensions::FindChild<UI_ToggleGroup>(go, "Bottom");
    if (_toggleGroup) {
        _toggleGroup->Initialize();
        // Removing first keeps a single subscription even if the handler was already attached.
        _toggleGroup->OnIndexChanged.Remove(this, &UI_Shop::SwitchMenu);
        _toggleGroup->OnIndexChanged.Add(this, &UI_Shop::SwitchMenu);
    }
    if (_freeDia) _mappingTransforms[ShopType::FreeDia] = &_freeDia->GetTransform();
    if (_packages) _mappingTransforms[ShopType::Packages] = &_packages->GetTransform();
    if (_diaPackages) _mappingTransforms[ShopType::DiaPackages] = _diaPackages;
    if (_limitedGoods) _mappingTransforms[ShopType::LimitedGoods] = &_limitedGoods->GetTransform();
    return true;
}

void UI_Shop::Set(int idx) {
    Initialize();
    if (_freeDia) _freeDia->Set();
    if (_packages) _packages->Set();
    for (const auto& ref : _iapButtons)
        if (UI_IAPButton* button = ref.Get()) button->Set();
    // Without a toggle group nothing raises OnIndexChanged, so the blocks are switched directly.
    if (_toggleGroup)
        _toggleGroup->SetActiveIndex(idx, true);
    else
        SwitchMenu(idx);
}

// Index 0 shows all but the limited goods and index 1 shows those alone; another index, such as 2,
// hides every mapped block.
void UI_Shop::SwitchMenu(int idx) {
    for (const auto& [type, block] : _mappingTransforms) {
        const bool limited = type == ShopType::LimitedGoods;
        block->GetGameObject()->SetActive(limited ? idx == 1 : idx == 0);
    }
}

void UI_Shop::OnOpenComplete() {
    UI_Popup::OnOpenComplete();
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->Action(GameActionType::OPEN_SHOP, "", 1);
}

void UI_Shop::OnDestroy() {
    if (_toggleGroup) _toggleGroup->OnIndexChanged.Remove(this, &UI_Shop::SwitchMenu);
    UI_Popup::OnDestroy();
}

/*
 * Fills the five pages of the collection book and keeps the tabs, pages and alerts in step. All
 * three share one index, so position i in the page array, the alert array and the toggle group
 * must mean the same tab. Set hands table data to the pages and then selects the first tab, which
 * reaches ActivePage through the toggle group. A claim made in any cell raises OnCollectionReward,
 * and UpdateAlert answers by asking every page again.
 */
#include "features/collectionbook/UI_CollectionBook.h"

#include "data/CharacterDataSO.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "features/collectionbook/UI_CollectionBook_Page.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_ToggleGroup.h"
#include "ui/UIManager.h"

bool UI_CollectionBook::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _itemNormalPage = Utilities::FindChild<UI_CollectionBook_Page>(this, "Page_ItemNormal");
    _itemOriginPage = Utilities::FindChild<UI_CollectionBook_Page>(this, "Page_ItemOrigin");
    _itemBoxPage = Utilities::FindChild<UI_CollectionBook_Page>(this, "Page_Box");
    _itemConsumePage = Utilities::FindChild<UI_CollectionBook_Page>(this, "Page_Consume");
    _itemCharacterPage = Utilities::FindChild<UI_CollectionBook_Page>(this, "Page_Characters");
    // The order must match the alert names below and the toggles of the bottom bar; moving one
    // entry alone would light the wrong tab. Pages not found stay as null entries so that the
    // later indices do not shift.
    _pages = {_itemNormalPage, _itemOriginPage, _itemBoxPage, _itemConsumePage, _itemCharacterPage};
    const std::array<std::string_view, PAGE_COUNT> alerts = {"alert_Normal", "alert_Origin", "alert_Box",
                                                             "alert_Consume", "alert_Character"};
    for (int i = 0; i < PAGE_COUNT; ++i)
        _alerts[size_t(i)] = Utilities::FindChild(GetGameObject(), alerts[size_t(i)]);
    _toggleGroup = Utilities::FindChild<UI_ToggleGroup>(this, "Bottom_Tags");
    // Without a data manager both tables stay null, and Set leaves the pages unfilled.
    if (DataManager* data = Main::Data()) {
        _itemData = data->ItemDataSo();
        _characterData = data->CharacterDataSo();
    }
    GameEvents::OnCollectionReward.Remove(this, &UI_CollectionBook::UpdateAlert);
    GameEvents::OnCollectionReward.Add(this, &UI_CollectionBook::UpdateAlert);
    return true;
}

void UI_CollectionBook::OnDestroy() {
    GameEvents::OnCollectionReward.Remove(this, &UI_CollectionBook::UpdateAlert);
    UI_Popup::OnDestroy();
}

void UI_CollectionBook::Set() {
    Initialize();
    if (_itemData) {
        if (_itemNormalPage) _itemNormalPage->Set(_itemData->GetCollectionItemNormal());
        if (_itemOriginPage) _itemOriginPage->Set(_itemData->GetCollectionOrigin());
        if (_itemBoxPage) _itemBoxPage->Set(_itemData->GetCollectionBox());
        if (_itemConsumePage) _itemConsumePage->Set(_itemData->GetCollectionConsumables());
    }
    if (_characterData && _itemCharacterPage)
        _itemCharacterPage->SetCharacter(_characterData->GetCollectionBookCharacters());
    // Comes after the pages are filled, so that a page enabled by the tab selection already has
    // sections to scroll through.
    if (_toggleGroup) {
        _toggleGroup->Initialize();
        _toggleGroup->OnIndexChanged.Remove(this, &UI_CollectionBook::ActivePage);
        _toggleGroup->OnIndexChanged.Add(this, &UI_CollectionBook::ActivePage);
        _toggleGroup->SetActiveIndex(0, true);
    }
    // Needs the filled pages, since an alert is derived from their sections.
    UpdateAlert();
    // Applies the layout of the new content now instead of at the end of the frame.
    eng::Canvas::ForceUpdateCanvases();
}

// An index outside 0 to 4 matches no page and hides them all.
void UI_CollectionBook::ActivePage(int index) {
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (UI_CollectionBook_Page* page = _pages[size_t(i)]) page->GetGameObject()->SetActive(i == index);
}

// Hidden pages are asked too, so an alert can point to a tab that is not open. A missing page
// turns its alert off.
void UI_CollectionBook::UpdateAlert() {
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (eng::GameObject* alert = _alerts[size_t(i)])
            alert->SetActive(_pages[size_t(i)] && _pages[size_t(i)]->IsAnyRewardable());
}

// Does nothing without a UI manager. The book is filled in the callback, which receives the popup
// instance.
void UI_CollectionBook::Open() {
    if (UIManager* ui = Main::UI())
        ui->OpenPopup<UI_CollectionBook>([](UI_CollectionBook* book) { book->Set(); });
}

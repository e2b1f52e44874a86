#pragma once
/// The collection book: five tabbed pages of every collectable item and character, each discovered one
/// paying a one-time claim reward and each fully claimed item group a one-time energy reward.
#include <array>
#include <string_view>

#include "ui/UI_Popup.h"

namespace eng {
class GameObject;
}
class CharacterDataSO;
class ItemDataSO;
class UI_CollectionBook_Page;
class UI_ToggleGroup;

class UI_CollectionBook : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CollectionBook";
    static constexpr int PAGE_COUNT = 5;

    bool Initialize() override;
    /// Fills every page from the tables and the action log and shows the first tab.
    void Set();
    void ActivePage(int index);
    /// Each tab's alert shows while its page holds an unclaimed discovery.
    void UpdateAlert();

    const std::array<UI_CollectionBook_Page*, PAGE_COUNT>& Pages() const { return _pages; }
    const std::array<eng::GameObject*, PAGE_COUNT>& Alerts() const { return _alerts; }
    UI_ToggleGroup* Tabs() const { return _toggleGroup; }

    static void Open();

protected:
    void OnDestroy() override;

private:
    UI_CollectionBook_Page* _itemNormalPage = nullptr;
    UI_CollectionBook_Page* _itemOriginPage = nullptr;
    UI_CollectionBook_Page* _itemBoxPage = nullptr;
    UI_CollectionBook_Page* _itemConsumePage = nullptr;
    UI_CollectionBook_Page* _itemCharacterPage = nullptr;
    std::array<eng::GameObject*, PAGE_COUNT> _alerts{};
    std::array<UI_CollectionBook_Page*, PAGE_COUNT> _pages{};
    UI_ToggleGroup* _toggleGroup = nullptr;
    const ItemDataSO* _itemData = nullptr;
    const CharacterDataSO* _characterData = nullptr;
};

#pragma once
/// One entry of the collection book: an item level or a character, its picture once discovered (else a
/// question mark) and its one-time claim reward.
#include <string_view>

#include "frame/types/RewardType.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
}
class BoardItemProperty;
class CharacterProperty;
struct RewardItem;
class UI_Button;
class UI_CollectionBook_Section;
class UI_Image;
class UI_Text;

class UI_CollectionBook_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CollectionBook_Cell";

    /// Template setting: what a claim pays (one of it).
    RewardType rewardType = RewardType::Dia;

    bool Initialize() override;
    void Set(const BoardItemProperty* prop, UI_CollectionBook_Section* section);
    void SetCharacter(const CharacterProperty* prop, UI_CollectionBook_Section* section);
    void UpdateUI();
    void OnClickReward();
    static void SendItemRewardEvent(int group, int value, bool isCharacter, const RewardItem& reward);

    bool IsRegistered() const { return _isRegistered; }
    bool IsRewarded() const { return _isRewarded; }
    bool CanReward() const { return _isRegistered && !_isRewarded; }
    const BoardItemProperty* BoardProp() const { return _boardProp; }
    const CharacterProperty* CharacterProp() const { return _characterProp; }
    UI_Button* RewardButton() const { return _rewardButton; }

private:
    UI_Image* _itemImage = nullptr;
    eng::GameObject* _questionTr = nullptr;
    UI_Text* _levelText = nullptr;
    UI_Button* _rewardButton = nullptr;
    const BoardItemProperty* _boardProp = nullptr;
    const CharacterProperty* _characterProp = nullptr;
    bool _isRegistered = false;
    bool _isRewarded = false;
    UI_CollectionBook_Section* _section = nullptr;
};

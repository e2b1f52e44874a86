#pragma once
/// One section of a collection book page: an item group's levels with their progress towards the group's
/// energy reward, or a list of characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/types/RewardItem.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng
class BoardItemProperty;
class CharacterProperty;
class UI_CollectionBook_Cell;
class UI_Image;
class UI_Text;

class UI_CollectionBook_Section : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CollectionBook_Section";
    static constexpr const char* TOTAL_REWARD_PREFIX = "collection_total_reward/";

    /// Template setting: true leaves this section's group reward out.
    bool skipTotalReward = false;

    bool Initialize() override;
    void Set(int group, const std::vector<const BoardItemProperty*>& properties);
    void Set(const std::vector<const BoardItemProperty*>& properties);
    void SetCharacter(const std::vector<const CharacterProperty*>& properties);
    bool AnyRewardableCell() const;
    /// Shows the group reward's progress and pays it once every cell is claimed.
    void CheckTotalReward();
    /// Energy of the group reward, by the kind of the group's first level.
    int64_t GetRewardAmount() const;
    static int64_t GetRewardAmount(const BoardItemProperty* firstLevel);
    void SendGroupReward(int group, const RewardItem& reward);

    int Group() const { return _group; }
    const std::vector<UI_CollectionBook_Cell*>& Cells() const { return _cells; }
    UI_Text* TitleText() const { return _titleText; }
    UI_Text* ProgressText() const { return _progressText; }
    eng::GameObject* RewardArea() const { return _rewardCompleteTr; }
    eng::GameObject* Check() const { return _checkTr; }
    UI_Image* RewardImage() const { return _rewardImage; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string TotalRewardKey() const;

    UI_Text* _titleText = nullptr;
    eng::Transform* _itemRoot = nullptr;
    eng::GameObject* _rewardCompleteTr = nullptr;
    UI_Text* _progressText = nullptr;
    UI_Image* _rewardImage = nullptr;
    UI_Text* _rewardQtyText = nullptr;
    eng::GameObject* _checkTr = nullptr;
    std::vector<UI_CollectionBook_Cell*> _cells;
    int _group = 0;
    std::vector<const BoardItemProperty*> _properties;
    std::vector<const CharacterProperty*> _characterProperties;
};

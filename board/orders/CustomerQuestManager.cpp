#include "board/orders/CustomerQuestManager.h"

#include <algorithm>

#include "board/scene/BoardServices.h"
#include "data/CustomerQuestSO.h"
#include "data/LoadTable.h"
#include "data/Prefs/CustomerQuestPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"

CustomerQuestManager::~CustomerQuestManager() {
    GameEvents::OnNewWaveStart.Remove(this, &CustomerQuestManager::CheckCustomerQuest);
}

bool CustomerQuestManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    _prefs = Prefs::Get<CustomerQuestPrefs>();
    _customerQuestSO = LoadTable<CustomerQuestSO>(TABLE_PATH);
    if (!_customerQuestSO) eng::Log::Error("[CustomerQuestManager] The customer quest table is missing");
    GameEvents::OnNewWaveStart.Remove(this, &CustomerQuestManager::CheckCustomerQuest);
    GameEvents::OnNewWaveStart.Add(this, &CustomerQuestManager::CheckCustomerQuest);
    BoardServices::getQuestPropertyByGroup = [](int group) -> const CustomerQuestProperty* {
        CustomerQuestManager* quests = Main::CustomerQuest();
        return quests ? quests->GetQuestPropertyByGroup(group) : nullptr;
    };
    BoardServices::tryGetActiveQuest = [](int group, bool& isActive) -> const CustomerQuestProperty* {
        const CustomerQuestProperty* row = nullptr;
        CustomerQuestManager* quests = Main::CustomerQuest();
        isActive = quests && quests->TryGetActiveQuest(group, row);
        return row;
    };
    BoardServices::addQuestProgress = [](int questId) {
        if (CustomerQuestManager* quests = Main::CustomerQuest()) quests->AddProgress(questId);
    };
    return true;
}

void CustomerQuestManager::CheckCustomerQuest() {
    OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    if (!_customerQuestSO || !_prefs || !orders) return;
    const int wave = orders->CurrentWave();
    for (const auto& row : _customerQuestSO->properties) {
        if (!row || wave < row->triggerWave) continue;
        if (_prefs->GetQuestData(row->id).state != CustomerQuestState::NotOpened) continue;
        if (_openPopup)
            _openPopup(row->id, true);
        else
            eng::Log::InfoF("[CustomerQuestManager] Quest {} opens (no quest popup to show it)", row->id);
        _prefs->StartQuest(row->id);
        GameEvents::OnCustomerQuestInvoke.Raise();
        return;
    }
}

void CustomerQuestManager::StartQuest(int questId) {
    if (_prefs) _prefs->StartQuest(questId);
}

const CustomerQuestProperty* CustomerQuestManager::GetQuestProperty(int questId) const {
    if (!_customerQuestSO) return nullptr;
    for (const auto& row : _customerQuestSO->properties)
        if (row && row->id == questId) return row.get();
    return nullptr;
}

bool CustomerQuestManager::IsActive(int questId) const {
    return _prefs && _prefs->IsActiveExist(questId);
}

const CustomerQuestProperty* CustomerQuestManager::GetQuestPropertyByGroup(int group) const {
    if (!_customerQuestSO) return nullptr;
    const CustomerQuestProperty* first = nullptr;
    for (const auto& row : _customerQuestSO->properties) {
        if (!row || row->mergeItemGroup != group) continue;
        if (IsActive(row->id)) return row.get();
        if (!first) first = row.get();
    }
    return first;
}

bool CustomerQuestManager::TryGetActiveQuest(int group, const CustomerQuestProperty*& row) const {
    row = nullptr;
    if (!_customerQuestSO) return false;
    for (const auto& candidate : _customerQuestSO->properties) {
        if (!candidate || candidate->generatorId != group) continue;
        if (IsActive(candidate->id)) {
            row = candidate.get();
            return true;
        }
        if (!row) row = candidate.get();
    }
    return false;
}

std::vector<int> CustomerQuestManager::GetActiveQuests() const {
    return _prefs ? _prefs->GetActiveQuests() : std::vector<int>{};
}

int CustomerQuestManager::GetProgress(int questId) const {
    return _prefs ? _prefs->GetQuestData(questId).progress : 0;
}

void CustomerQuestManager::AddProgress(int questId) {
    if (!GetQuestProperty(questId) || !IsActive(questId)) return;
    _prefs->AddQuestProgress(questId, 1);
}

int CustomerQuestManager::GetTotalGoalCount(int questId) const {
    const CustomerQuestProperty* row = GetQuestProperty(questId);
    return row ? int(row->goals.size()) : 0;
}

int CustomerQuestManager::GetCompletedGoalCount(int questId) const {
    const CustomerQuestProperty* row = GetQuestProperty(questId);
    if (!row) return 0;
    const int progress = GetProgress(questId);
    return int(std::ranges::count_if(row->goals, [progress](const auto& g) { return g.goal <= progress; }));
}

bool CustomerQuestManager::AnyUnclaimed(int questId) const {
    const CustomerQuestProperty* row = GetQuestProperty(questId);
    if (!row) return false;
    const int progress = GetProgress(questId);
    return std::ranges::any_of(row->goals, [&](const auto& g) {
        return g.goal <= progress && !IsGoalRewardClaimed(questId, g.index);
    });
}

bool CustomerQuestManager::CanClaimGoalReward(int questId, int goalIndex) const {
    const CustomerQuestProperty* row = GetQuestProperty(questId);
    if (!row || !IsActive(questId)) return false;
    const auto goal =
        std::ranges::find_if(row->goals, [goalIndex](const auto& g) { return g.index == goalIndex; });
    return goal != row->goals.end() && goal->goal <= GetProgress(questId) &&
           !IsGoalRewardClaimed(questId, goalIndex);
}

bool CustomerQuestManager::IsGoalRewardClaimed(int questId, int goalIndex) const {
    if (!_prefs) return false;
    const auto& claimed = _prefs->GetQuestData(questId).goalRewardClaimed;
    auto it = claimed.find(goalIndex);
    return it != claimed.end() && it->second;
}

void CustomerQuestManager::ClaimGoalReward(int questId, int goalIndex) {
    if (!CanClaimGoalReward(questId, goalIndex)) {
        eng::Log::WarningF("[CustomerQuestManager] Cannot claim goal reward: Quest {}, Goal {}", questId,
                           goalIndex);
        return;
    }
    _prefs->GetQuestData(questId).goalRewardClaimed[goalIndex] = true;
    Prefs::OnChanged(CustomerQuestPrefs::KEY);
    GameEvents::OnCustomerQuestAdded.Raise();
}

bool CustomerQuestManager::IsAllClaimed(int questId) const {
    const CustomerQuestProperty* row = GetQuestProperty(questId);
    if (!row || !IsActive(questId)) return false;
    const int progress = GetProgress(questId);
    return std::ranges::all_of(row->goals, [&](const auto& g) {
        return g.goal <= progress && IsGoalRewardClaimed(questId, g.index);
    });
}

void CustomerQuestManager::FinishQuest(int questId) {
    if (_prefs) _prefs->FinishQuest(questId);
}

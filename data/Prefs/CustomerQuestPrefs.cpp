/*
 * Keeps the quest entries and moves them through their states. StartQuest, AddQuestProgress and
 * FinishQuest all fetch their entry through GetQuestData, which creates a missing one, while
 * GetActiveQuests and IsActiveExist read the map directly and add nothing.
 */
#include "data/Prefs/CustomerQuestPrefs.h"

#include "data/Prefs/GameLibrary.h"

eng::NrbfEnumName NrbfDescribe(CustomerQuestState) {
    return {"CustomerQuestState", GAME_LIBRARY};
}

const eng::NrbfClass<CustomerQuestData>& CustomerQuestData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<CustomerQuestData>("CustomerQuestData", GAME_LIBRARY)
                              .Field("questId", &CustomerQuestData::questId)
                              .Field("state", &CustomerQuestData::state)
                              .Field("progress", &CustomerQuestData::progress)
                              .Field("goalRewardClaimed", &CustomerQuestData::goalRewardClaimed);
    return c;
}

CustomerQuestPrefs::CustomerQuestPrefs() : PrefData(KEY) {
    Clear();
}

CustomerQuestData& CustomerQuestPrefs::GetQuestData(int questId) {
    auto it = _questDatamap.find(questId);
    // A key may be present with a null pointer; that counts as absent and is filled in below
    // without adding a second key.
    if (it != _questDatamap.end() && it->second) return *it->second;
    auto data = std::make_shared<CustomerQuestData>();
    data->questId = questId;
    // Taken before the pointer is moved away. It refers to the heap object, so it stays valid when
    // the map later grows.
    CustomerQuestData& entry = *data;
    if (it != _questDatamap.end())
        it->second = std::move(data);
    else
        _questDatamap.emplace(questId, std::move(data));
    OnChanged();
    return entry;
}

std::vector<int> CustomerQuestPrefs::GetActiveQuests() const {
    std::vector<int> ids;
    for (const auto& [id, data] : _questDatamap)
        if (data && data->state == CustomerQuestState::Active) ids.push_back(id);
    return ids;
}

bool CustomerQuestPrefs::IsActiveExist(int questId) const {
    auto it = _questDatamap.find(questId);
    return it != _questDatamap.end() && it->second && it->second->state == CustomerQuestState::Active;
}

void CustomerQuestPrefs::StartQuest(int questId) {
    CustomerQuestData& data = GetQuestData(questId);
    // An unknown quest was just created as not opened and passes; an active or finished one keeps
    // its state and progress.
    if (data.state != CustomerQuestState::NotOpened) return;
    data.state = CustomerQuestState::Active;
    data.progress = 0;
    OnChanged();
}

void CustomerQuestPrefs::AddQuestProgress(int questId, int amount) {
    CustomerQuestData& data = GetQuestData(questId);
    // Added as unsigned, so an overflow wraps instead of being undefined: 2147483647 + 1 gives
    // -2147483648. A negative amount subtracts: 5 and -2 give 3.
    data.progress = int32_t(uint32_t(data.progress) + uint32_t(amount));
    OnChanged();
}

void CustomerQuestPrefs::FinishQuest(int questId) {
    CustomerQuestData& data = GetQuestData(questId);
    // For an unknown id the call ends here, but the new not-opened entry remains stored.
    if (data.state != CustomerQuestState::Active) return;
    data.state = CustomerQuestState::Finished;
    data.progress = 0;
    OnChanged();
}

void CustomerQuestPrefs::Clear() {
    _questDatamap.clear();
}

const eng::NrbfClass<CustomerQuestPrefs>& CustomerQuestPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<CustomerQuestPrefs>(KEY, GAME_LIBRARY)
                              .Field("_questDatamap", &CustomerQuestPrefs::_questDatamap);
    return c;
}

#pragma once
/// The saved state of one customer quest: not opened, active or finished, its progress and claimed goals.
#include <cstdint>
#include <map>

#include "engine/serial/NrbfClass.h"

/// A quest moves NotOpened -> Active -> Finished and never back.
enum class CustomerQuestState : int32_t { NotOpened = 0, Active = 1, Finished = 2 };

eng::NrbfEnumName NrbfDescribe(CustomerQuestState);

class CustomerQuestData {
public:
    int32_t questId = 0;
    CustomerQuestState state = CustomerQuestState::NotOpened;
    /// Items handed in towards the quest.
    int32_t progress = 0;
    /// Claimed goal rewards by goal index; the quest manager writes them and marks the record itself.
    std::map<int32_t, bool> goalRewardClaimed;

    static const eng::NrbfClass<CustomerQuestData>& NrbfDescribe();
};

#pragma once
/// The properties every analytics event carries, read fresh at each event: balances, level, decoration
/// progress, the running mini-board event, the session and the language.
#include <string>

#include "sdk/Properties.h"

class LocalizationManager;

class EventCommonProperties {
public:
    /// The locale manager gives the language; the balances and progress come from the current frame records.
    EventCommonProperties(std::string sessionId, const LocalizationManager* locale);

    /// Keys in this order: player_level, energy_balance, gold_balance, dia_balance, current_chapter_group_id,
    /// current_chapter_progress, current_miniboard_event, session_id, language_code.
    sdk::Properties GetDynamicSuperProperties() const;

private:
    std::string _currentSessionId;
    const LocalizationManager* _locale;
};

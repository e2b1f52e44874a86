/*
 * Looks its key up through the running locale manager and sets the result as its text. It listens
 * for language changes only while enabled; enabling refreshes, which catches up with a key or
 * language changed in the meantime.
 */
#include "ui/UI_LocalizedText.h"

#include "data/Prefs/RunningServices.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"

void UI_LocalizedText::SetKey(std::string key) {
    _key = std::move(key);
    if (GetGameObject() && GetGameObject()->ActiveInHierarchy()) Refresh();
}

void UI_LocalizedText::Refresh() {
    if (_key.empty()) return;
    LocalizationManager* locale = RunningServices::Locale();
    // Without a locale manager a key such as title shows as [title].
    SetText(locale ? locale->Get(LocaleTable::General, _key) : "[" + _key + "]");
}

void UI_LocalizedText::OnEnable() {
    UI_Text::OnEnable();
    GameEvents::OnLanguageChange.Remove(this, &UI_LocalizedText::Refresh);
    GameEvents::OnLanguageChange.Add(this, &UI_LocalizedText::Refresh);
    Refresh();
}

void UI_LocalizedText::OnDisable() {
    GameEvents::OnLanguageChange.Remove(this, &UI_LocalizedText::Refresh);
    UI_Text::OnDisable();
}

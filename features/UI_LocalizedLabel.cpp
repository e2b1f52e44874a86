/*
 * Looks up the label's text on enabling and again on each language change, staying subscribed only
 * while enabled. An empty key leaves the existing text alone.
 */
#include "features/UI_LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"

void UI_LocalizedLabel::Refresh() {
    if (key.empty()) return;
    auto* text = GetGameObject()->GetComponent<eng::Text>();
    if (!text) return;
    LocalizationManager* locale = Main::Locale();
    // Without a localization manager the bare key appears in brackets, as in "[some_key]".
    text->SetText(locale ? locale->Get(table, key) : "[" + key + "]");
}

void UI_LocalizedLabel::OnEnable() {
    UI::OnEnable();
    GameEvents::OnLanguageChange.Remove(this, &UI_LocalizedLabel::Refresh);
    GameEvents::OnLanguageChange.Add(this, &UI_LocalizedLabel::Refresh);
    Refresh();
}

void UI_LocalizedLabel::OnDisable() {
    GameEvents::OnLanguageChange.Remove(this, &UI_LocalizedLabel::Refresh);
}

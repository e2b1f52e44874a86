/*
 * Keeps one ad count per key in SimplePrefs: Bind finds the label and checks the day period, Add
 * and Count write and read the stored number, and ShowCount puts it on the label.
 */
#include "hud/DailyAdCounter.h"

#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "frame/utilities/Extensions.h"
#include "hud/GameBottomRules.h"
#include "ui/UI_Text.h"

void DailyAdCounter::Bind(eng::GameObject* button) {
    _text = Extensions::FindChild<UI_Text>(button, "text_AdCount");
    Check();
}

void DailyAdCounter::ShowCount() const {
    if (_text) _text->SetText(GameBottomRules::AdCountText(Count()));
}

void DailyAdCounter::Check() {
    // An existing period means the check was done, so a second Bind on the same counter never
    // resets the count.
    if (_period) return;
    _period.emplace(DateLifeCycle::Type::Day, _key, [this] {
        if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(_key, 0);
    });
    if (_period->CheckExpired()) {
        if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(_key, 0);
        _period->RefreshEndDate();
    }
}

int DailyAdCounter::Count() const {
    SimplePrefs* prefs = Prefs::Get<SimplePrefs>();
    return prefs ? prefs->Get<int32_t>(_key, 0) : 0;
}

void DailyAdCounter::Add() {
    if (SimplePrefs* prefs = Prefs::Get<SimplePrefs>()) prefs->Set<int32_t>(_key, Count() + 1);
}

#pragma once
/// A day-long counter of watched ads, kept in SimplePrefs under its key, and the button text that shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "frame/utilities/DateLifeCycle.h"

namespace eng {
class GameObject;
}
class UI_Text;

/// Reset when its day period is new or has run out, checked once when the button is first set up (the board
/// screen is rebuilt each time the board scene loads).
class DailyAdCounter {
public:
    explicit DailyAdCounter(std::string key) : _key(std::move(key)) {}
    void Check();
    /// Finds the button's "text_AdCount" and checks the period once.
    void Bind(eng::GameObject* button);
    /// Shows the count on the bound text.
    void ShowCount() const;
    int Count() const;
    void Add();
    const std::string& Key() const { return _key; }
    int64_t PeriodEnd() const { return _period ? _period->EndDate() : 0; }

private:
    std::string _key;
    std::optional<DateLifeCycle> _period;
    UI_Text* _text = nullptr;
};

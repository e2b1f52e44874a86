#pragma once
/// The gold and diamond widgets of the top bar: the balance's display value, which counts up as reward
/// icons land.
#include <cstdint>

#include "engine/base/Math.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class CurrencyPrefs;
template <class T> class PrefValue;
class UI_Button;
class UI_Text;

class UI_CurrencyInfo : public UI {
public:
    bool Initialize() override;
    /// Subscribes to the balance's display value and shows it.
    void Set();
    void OnValueChanged(int64_t value);
    /// The widget's tap; nothing for gold.
    virtual void OnButton() {}

    eng::Vec3 IconPos() const;

protected:
    /// The balance this widget shows.
    virtual PrefValue<int64_t>* Value(CurrencyPrefs& prefs) const = 0;
    void OnDestroy() override;

private:
    void Unsubscribe();

    CurrencyPrefs* _prefs = nullptr;
    eng::Transform* _icon = nullptr;
    UI_Button* _button = nullptr;
    UI_Text* _txtValue = nullptr;
};

class UI_GoldInfo : public UI_CurrencyInfo {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GoldInfo";

protected:
    PrefValue<int64_t>* Value(CurrencyPrefs& prefs) const override;
};

class UI_DiaInfo : public UI_CurrencyInfo {
public:
    static constexpr std::string_view TYPE_NAME = "UI_DiaInfo";

    /// Once the top bar's buttons are unlocked: "te_shop_open" as a manual opening, then the shop on its
    /// first tab.
    void OnButton() override;

protected:
    PrefValue<int64_t>* Value(CurrencyPrefs& prefs) const override;
};

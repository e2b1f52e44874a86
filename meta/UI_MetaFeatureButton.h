#pragma once
/// The shape the decoration bar's feature buttons share: a badge while something waits to be claimed, a
/// pointing finger until the button's first tap (remembered for good), and a popup that the tap opens.
#include <string>

#include "ui/UI_Button.h"

namespace eng {
class GameObject;
}

class UI_MetaFeatureButton : public UI_Button {
public:
    static constexpr const char* FINGER = "finger";

    /// First call only: badge and finger found, click attached, the badge's event followed, badge shown.
    bool Initialize() override;
    /// The finger shows exactly while the button was never tapped.
    bool IsClicked() const;
    /// Opens the popup, remembers the tap, hides the finger.
    void OnClick();
    /// The badge shows exactly when its condition holds.
    void RefreshBadge();

protected:
    /// The badge child's name and its condition.
    virtual const char* BadgeName() const = 0;
    virtual bool HasBadge() const = 0;
    /// The SimplePrefs key remembering the first tap.
    virtual const char* ClickedKey() const = 0;
    virtual void OpenPopup() = 0;
    /// The event after which the badge may change.
    virtual eng::Event<>& BadgeEvent() const = 0;

    void OnEnable() override;
    void OnDestroy() override;

    eng::GameObject* _alertTr = nullptr;
    eng::GameObject* _finger = nullptr;

private:
    bool _followsBadge = false;
};

/// Opens the collection book; the badge shows while a registration waits for its reward.
class UI_CollectionBookButton : public UI_MetaFeatureButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CollectionBookButton";

protected:
    const char* BadgeName() const override { return "alert_Collection"; }
    bool HasBadge() const override;
    const char* ClickedKey() const override { return "collection_book/clicked"; }
    void OpenPopup() override;
    eng::Event<>& BadgeEvent() const override;
};

/// Opens the roulette; the badge shows while a free spin is waiting.
class UI_RouletteButton : public UI_MetaFeatureButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_RouletteButton";

protected:
    const char* BadgeName() const override { return "alert_Roulette"; }
    bool HasBadge() const override;
    const char* ClickedKey() const override { return "roulette/clicked"; }
    void OpenPopup() override;
    eng::Event<>& BadgeEvent() const override;
};

/// Opens the passes; the badge shows while some pass reward can be claimed.
class UI_PassButton : public UI_MetaFeatureButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_PassButton";

protected:
    const char* BadgeName() const override { return "alert_Pass"; }
    bool HasBadge() const override;
    const char* ClickedKey() const override { return "pass/clicked"; }
    void OpenPopup() override;
    eng::Event<>& BadgeEvent() const override;
};

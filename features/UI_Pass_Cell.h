/*
 * Declares the cell that binds to a shared row through Set and answers claim queries from
 * PassPrefs. Until a row is bound, the queries return false and the click handlers do nothing.
 */
#pragma once
/// One step of a pass: its goal, the free reward and the premium reward, each claimable once the track's
/// progress reaches the goal.
#include <memory>

#include "data/Prefs/RewardTier.h"
#include "ui/UI.h"

namespace eng {
class GameObject;
}
class PassPrefs;
class PassProperty;
class UI_Button;
class UI_Image;
class UI_Text;

class UI_Pass_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Pass_Cell";
    static constexpr const char* PURCHASE_ALERT_KEY = "alert_purchase_pass";
    static constexpr const char* ATTENDANCE_AD_PLACEMENT = "attendance_pass_premium";

    bool Initialize() override;
    void Set(std::shared_ptr<const PassProperty> property, bool isLocked, bool isPassPurchased);

    bool IsNormalRewarded() const;
    bool IsPremiumRewarded() const;
    bool IsRewardable() const;
    /// The track's progress reached the step's goal.
    bool IsReached() const;
    // Null until Set has bound a row; the cell keeps the ownership share.
    const PassProperty* Property() const { return _property.get(); }

    void OnClickNormal();
    void OnClickPremium();

private:
    // Both update methods dereference _property, so they may run only with a row bound.
    void UpdateNormal();
    void UpdatePremium(bool isPassPurchased);
    void GrantPremium();

    UI_Text* _textIndex = nullptr;
    UI_Image* _imageNormal = nullptr;
    UI_Text* _textNormal = nullptr;
    UI_Image* _imagePremium = nullptr;
    UI_Text* _textPremium = nullptr;
    UI_Button* _buttonNormal = nullptr;
    UI_Button* _buttonPremium = nullptr;
    eng::GameObject* _normalCompleteTr = nullptr;
    eng::GameObject* _premiumCompleteTr = nullptr;
    eng::GameObject* _premiumLock = nullptr;
    eng::GameObject* _lockTr = nullptr;
    // Shared so that a pending ad callback can keep the row, and compared by pointer to tell
    // whether the cell still shows it.
    std::shared_ptr<const PassProperty> _property;
    PassPrefs* _passPrefs = nullptr;
    // Purchase state as of the last Set; IsRewardable uses it.
    bool _isPassPurchased = false;
};

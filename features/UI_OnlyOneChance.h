#pragma once
/// The one-time diamond offer with its 24-hour sale countdown; its first opening starts the sale, and any
/// completed purchase or the end of the sale closes it.
#include "ui/UI_Popup.h"

class UI_IAPButton;
class UI_Text;

class UI_OnlyOneChance : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_OnlyOneChance";

    bool Initialize() override;
    /// Starts the sale clock (the first opening only) and the countdown.
    void OnOpenComplete() override;
    /// Closes once the sale has run out.
    void UpdateUI();
    /// The countdown waits for the next completed opening.
    void OnRelease() override;
    void Close() override;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    void OnDestroy() override;

private:
    UI_Text* _remainTimeText = nullptr;
    UI_IAPButton* _iapButton = nullptr;
    bool _isOpened = false;
};

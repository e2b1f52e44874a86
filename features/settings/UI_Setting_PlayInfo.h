#pragma once
/// The play information for support requests: level, orders completed, merges, start date, the status key
/// and the social id.
#include <string_view>

#include "ui/UI_Popup.h"

class UI_Text;

class UI_Setting_PlayInfo : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Setting_PlayInfo";

    bool Initialize() override;
    void Set();

private:
    UI_Text* _textLevel = nullptr;
    UI_Text* _textOrderComplete = nullptr;
    UI_Text* _textMerge = nullptr;
    UI_Text* _textStartDate = nullptr;
    UI_Text* _textKey = nullptr;
    UI_Text* _textSocial = nullptr;
};

#pragma once
/// A fixed label of a screen template: shows the text of its key from the General table in the player's
/// language, and again after the language changes.
#include <string>

#include "ui/UI_Text.h"

class UI_LocalizedText : public UI_Text {
public:
    static constexpr std::string_view TYPE_NAME = "UI_LocalizedText";

    const std::string& Key() const { return _key; }
    /// The key set in the template; shown at once when the label is active.
    void SetKey(std::string key);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _key;
};

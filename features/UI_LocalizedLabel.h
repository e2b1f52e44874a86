#pragma once
/// A fixed label of a screen: the text of a key from one of the localization tables, shown by the text on
/// the same object and redrawn when the language changes.
#include <string>
#include <string_view>

#include "ui/UI.h"

class UI_LocalizedLabel : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_LocalizedLabel";

    /// Template settings: the key, and the table ("General" unless set).
    std::string key;
    std::string table = "General";

    /// Writes the current text.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

#pragma once
/// Base of settings assets that carry an editor comment.
#include <string>

#include "engine/assets/SettingsAsset.h"

class BaseDescriptionSO : public eng::SettingsAsset {
public:
    static constexpr const char* DEFAULT_DESCRIPTION = "Input your comment.";

    const std::string& Description() const { return _description; }
    void SetDescription(std::string description) { _description = std::move(description); }

protected:
    std::string _description = DEFAULT_DESCRIPTION;
};

#pragma once
/// The tap handler of a locked cell's level badge: shows the level the cell needs.
#include "board/views/IClickable.h"
#include "frame/assets/Entity.h"

namespace eng {
class Text;
}
class CellUnlockData;

class CellLockClicker : public Entity, public IClickable {
public:
    static constexpr const char* LEVEL_TEXT = "text_Level";
    static constexpr const char* MESSAGE_KEY = "board_block_msg";

    /// First call only: finds the level text.
    bool Initialize() override;
    /// Shows the required level of the cell's lock (none: 0).
    void Set(const CellUnlockData* data);
    /// A toast with the level the cell needs; the press goes no further.
    void OnClick() override;

    int RequiredLevel() const { return _requiredLevel; }
    eng::Text* LevelText() const { return _levelText; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    eng::Text* _levelText = nullptr;
    int _requiredLevel = 0;
};

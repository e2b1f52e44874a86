#pragma once
/// The level widget of the top bar: the displayed level, the experience fill and a badge counting the level
/// rewards still to claim.
#include <cstdint>

#include "engine/base/Math.h"
#include "ui/UI_Button.h"

namespace eng {
class GameObject;
}
class PlayPrefs;
class UI_Image;
class UI_Text;

class UI_LevelInfo : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_LevelInfo";
    static constexpr const char* RECEIVED_LEVEL_KEY = "level_reward/received";

    bool Initialize() override;
    /// Subscribes to the displayed level and experience and shows them.
    void Set();
    /// Badge and glow exactly while the saved level is above the claimed rewards.
    void UpdateRewardableAlert();
    void OnExpChanged(uint32_t);
    void OnLevelChanged(uint32_t);

    /// Level rewards claimed so far.
    static int ReceivedLevel();
    static void SetReceivedLevel(int level);

    /// Where experience icons fly to.
    eng::Vec3 IconPos() const;
    /// Opens the level reward, once the top bar's buttons are unlocked.
    void OnButton();

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    PlayPrefs* _prefs = nullptr;
    eng::GameObject* _effect = nullptr;
    UI_Image* _progress = nullptr;
    UI_Text* _textLevel = nullptr;
    UI_Text* _textReward = nullptr;
};

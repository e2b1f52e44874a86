#pragma once
/// The services the screen elements call, each behind a replaceable function (tests script them; services
/// that do not exist yet plug in here).
#include <functional>
#include <string_view>

class BoardItemProperty;

class UiServices {
public:
    /// The click effect of buttons. Default: the sound Spawn at volume 1 and a weak vibration.
    static inline std::function<void()> playClickEffect;
    /// Shows a rewarded ad and reports once whether it rewarded. Default: the ad layer's rewarded video.
    static inline std::function<void(std::function<void(bool rewarded)>)> showRewardVideo;
    /// Opens the item information popup for a row (possibly none). Default: logs a warning, until the item
    /// information popup registers itself here.
    static inline std::function<void(const BoardItemProperty*)> openItemInformation;
    /// The item table row of one item level, none when the table lacks it. Default: the data manager's table.
    static inline std::function<const BoardItemProperty*(int group, int value)> findItemProperty;
    /// Switches the board's touch input while popups are stacked. Default: nothing, until the composition
    /// root connects the board input's switch.
    static inline std::function<void(bool allow)> setBoardInput;
    /// Switches the decoration scene's touch input together with the board's. Default: nothing, until the
    /// decoration camera's input registers itself here.
    static inline std::function<void(bool allow)> setDecorationInput;

    // Screens of the feature popups, opened by the HUD's counters and buttons. Default: logs a warning,
    // until the popup registers itself here.
    /// The level-reward popup.
    static inline std::function<void()> openLevelReward;
    /// The energy shop, with the reason it opens for ("manual" from the top bar).
    static inline std::function<void(std::string_view reason)> openEnergyShop;
    /// The shop on a tab (0: the first).
    static inline std::function<void(int tab)> openShop;
    /// The settings popup.
    static inline std::function<void()> openSettings;
    /// The daily-quest popup.
    static inline std::function<void()> openDailyQuest;

    static void PlayClick();
    static void ShowRewardVideoOrFail(std::function<void(bool)> onResult);
    static void ShowItemInformation(const BoardItemProperty* property);
    static const BoardItemProperty* ItemProperty(int group, int value);
    static void SetBoardInputAllowed(bool allow);
    static void SetDecorationInputAllowed(bool allow);
    static void ShowLevelReward();
    static void ShowEnergyShop(std::string_view reason);
    static void ShowShop(int tab);
    static void ShowSettings();
    static void ShowDailyQuest();

    /// Drops every replacement (tests).
    static void Reset();
};

#pragma once
/// Opens the event's popups for an event type: each type has its own asset, named by a fixed prefix and the
/// type's name, opened through the popup manager and then given its type. Also the rules the event's screens
/// share: whether the daily gift can be received, the start gift of an occurrence and the way to the board.
#include <string>
#include <string_view>

#include "data/MiniBoardEventType.h"

class GameContentsManager;
class UI_Text;

class MiniBoardScreens {
public:
    static constexpr const char* DAILY_GIFT_PREFIX = "UI_MiniBoard_DailyGift_";
    static constexpr const char* PACKAGE_PREFIX = "UI_MiniBoard_Package_";
    static constexpr const char* PARADE_PREFIX = "UI_MiniBoard_Parade_";
    static constexpr const char* DAILY_GIFT_KEY = "daily_miniboard/";
    static constexpr const char* BOARD_SCENE = "GameScene";

    /// The asset name of an event popup: the prefix followed by the type's name.
    static std::string AssetName(const char* prefix, MiniBoardEventType type);
    /// A text of the general table (the key itself when the table lacks it).
    static std::string Text(const std::string& key);
    /// The event's own title ("miniboard_title_" + the lower-case type name).
    static std::string Title(MiniBoardEventType type);
    /// The type's name in lower case ("snowflake").
    static std::string LowerName(MiniBoardEventType type);

    /// Shows the event's time left in the text; false once the event is over (its timed popups then close).
    /// Without a text nothing is shown and the answer is true.
    static bool ShowRemainTime(UI_Text* text, MiniBoardEventType type);

    static void OpenBoard(MiniBoardEventType type);
    static void OpenBanners(MiniBoardEventType type);
    /// Beneath the popups already open.
    static void OpenStart(MiniBoardEventType type);
    static void OpenDailyGift(MiniBoardEventType type);
    static void OpenCollectionBook(MiniBoardEventType type);
    static void OpenPackage(MiniBoardEventType type);
    static void OpenParade(MiniBoardEventType type);

    /// The one rule for the event's daily gift, used by the icon's dot, the banners and the decoration
    /// scene's once-a-day popups: today's gift of the current occurrence is not received yet (the seven days
    /// do not start over).
    static bool CanReceiveDailyGift(MiniBoardEventType type);
    /// The start gift of the running occurrence was given (saved with the content flags).
    static bool IsStartGiftTaken(MiniBoardEventType type);
    static void SetStartGiftTaken(MiniBoardEventType type);
    static bool IsDecorationScene();
    /// From the decoration scene: switches to the board scene, writes the entry trigger there and opens the
    /// event board once the scene is ready. Anywhere else nothing happens.
    static void GoToBoard(MiniBoardEventType type, std::string_view enterTrigger);

    /// Connects the schedule's popup openers and the decoration scene's popup reservations to these.
    static void Install(GameContentsManager& contents);
};

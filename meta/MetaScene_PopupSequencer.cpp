/*
 * Decides once per scene start which mini-board event popups to reserve, and does nothing unless
 * the current event is unlocked. The gift is considered before the parade, and both can be
 * reserved in one run.
 */
#include "meta/MetaScene_PopupSequencer.h"

#include "board/scene/GameContentsManager.h"
#include "data/MiniBoardEventType.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "meta/MetaSceneServices.h"
#include "ui/UIManager.h"

void MetaScene_PopupSequencer::Run() {
    GameContentsManager* contents = Main::GameContents();
    UIManager* ui = Main::UI();
    if (!contents || !ui || !contents->IsCurrentUnlocked()) return;
    const MiniBoardEventType type = contents->CurrentEventType();
    // The type's name becomes part of both keys, so each event type and each popup kind has its
    // own shown-today record.
    const std::string name = Enums::ToString(type);

    // Asking whether a popup was shown today starts its day, so only a reservation that can open asks.
    if (MetaSceneServices::reserveMiniBoardDailyGift) {
        const std::string key = DAILY_GIFT_PREFIX + name;
        const auto& canReceive = MetaSceneServices::canReceiveMiniBoardDailyGift;
        if (canReceive && canReceive(type) && !ui->IsPopupShownToday(key))
            MetaSceneServices::reserveMiniBoardDailyGift(type, key);
    }
    if (MetaSceneServices::reserveMiniBoardParade) {
        const std::string key = PARADE_PREFIX + name;
        // Unlike the gift, the parade has no receive condition: once a day is its only limit.
        if (!ui->IsPopupShownToday(key)) MetaSceneServices::reserveMiniBoardParade(type, key);
    }
}

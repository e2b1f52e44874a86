#pragma once
/// Opens the event's popups for an event type: each type has its own asset, named by a fixed prefix and the
/// type's name, opened through the popup manager and then given its type.
#include <string>

#include "data/MiniBoardEventType.h"

class GameContentsManager;

class MiniBoardScreens {
public:
    /// The asset name of an event popup: the prefix followed by the type's name.
    static std::string AssetName(const char* prefix, MiniBoardEventType type);

    static void OpenBoard(MiniBoardEventType type);
    /// Beneath the popups already open.
    static void OpenStart(MiniBoardEventType type);
    static void OpenCollectionBook(MiniBoardEventType type);
    static void OpenPackage(MiniBoardEventType type);

    /// Connects the schedule's popup openers to these.
    static void Install(GameContentsManager& contents);
};

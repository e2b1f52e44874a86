#pragma once
/// Tells the player in the message popup, once each time saving starts to fail (a full disk, a folder the
/// game may not write), that progress is not being saved; play goes on and the saves are retried.
#include "engine/async/Task.h"

class SaveFailureNotice {
public:
    static constexpr const char* TITLE_KEY = "save_fail_title";
    static constexpr const char* DESC_KEY = "save_fail_desc";

    /// Listens for failed saves; the owner's life bounds the listening (UIManager).
    static void Install(const void* owner);
    static void Uninstall(const void* owner);

private:
    /// Waits until a screen can take the popup (the board is up, no ad over it), then shows it.
    static eng::Task<> ShowWhenPossible();
    static bool CanShow();
    static void Show();
};

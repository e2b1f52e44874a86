#pragma once
/// The board's touch input: finger down, move and up on the board are ignored while AllowInput is false.
class InputController {
public:
    /// Shared with the mini-board's input; the popup manager clears it while a stacked popup is open.
    static inline bool AllowInput = true;
};

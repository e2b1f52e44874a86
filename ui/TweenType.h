#pragma once
/// Which open and close animation a popup part plays.
enum class TweenType : int { Popup = 0, Modal = 1, None = 2 };

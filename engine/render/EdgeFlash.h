#pragma once
/// A brief glow along the window's edges (the desktop's stand-in for a phone's vibration). A window draws it
/// as it presents, after any screenshot of the frame was taken, so screenshots never show it; memory
/// surfaces never draw it.
namespace eng {

class Renderer;

class EdgeFlash {
public:
    /// The shortest flash, so a tiny vibration still shows.
    static constexpr double MIN_SECONDS = 0.12;
    static constexpr float WIDTH = 10;

    /// Starts or lengthens a flash of this many milliseconds (monotonic time).
    static void Trigger(int milliseconds);
    static bool IsShowing();
    /// Draws the flash if it is showing (the window renderer calls this before presenting).
    static void Draw(Renderer& renderer);
    static void Reset();
};

} // namespace eng

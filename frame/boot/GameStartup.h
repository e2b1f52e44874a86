#pragma once
/// Starts the game inside a running engine: makes the start-up classes known to prefab, scene and settings
/// files, then loads the boot scene "MainInitializer", whose boot driver and start-up scope take it from
/// there.
namespace eng {
class Engine;
}

class GameStartup {
public:
    static constexpr const char* BASE_LABEL = "base";

    /// Component and settings types of the start-up, the screen element types, the UI module's types (with
    /// its ad and preference-store hooks), the scene files and the interim board scene. Calling it again is
    /// harmless.
    static void RegisterTypes();
    /// Reads the asset catalogue and loads the boot scene alone; the scene is built once the base label's
    /// screen assets (its art and prefabs) are loaded, which starts after the first frame. False when the
    /// boot scene is not registered.
    static bool LoadBootScene();
    /// For stepped (headless) runs: every frame first waits for the advertising-id lookups started so far,
    /// so their answers arrive on the next frame as they do at a paced frame rate, whatever the machine's
    /// load. Paced runs leave the lookups to their own thread.
    static void SettleLookupsEachFrame(eng::Engine& engine);
};

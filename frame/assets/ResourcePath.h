#pragma once
/// Fixed names of the asset labels and resource folders.
struct ResourcePath {
    /// Resource folders of sprites, templates and clips; nothing reads them (assets come by label).
    static constexpr const char* RESOURCES_SPRITES = "Sprites";
    static constexpr const char* RESOURCES_PREFABS = "Prefabs";
    static constexpr const char* RESOURCES_AUDIO_CLIPS = "AudioClips";
    /// The resources folder of the data tables.
    static constexpr const char* RESOURCES_S0 = "DataSO";

    /// Loaded once at start-up and kept.
    static constexpr const char* LABEL_BASE = "base";
    /// Loaded by the board scene and the decoration scene while they run.
    static constexpr const char* LABEL_INGAME = "InGame";
    static constexpr const char* LABEL_META = "Meta";
};

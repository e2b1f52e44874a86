#pragma once
/// Owns the decoration game's current chapter: builds the chapter the save record stands at (the table's
/// last one once every chapter is done), shows an earlier one on request, and drops it on every scene switch.
#include <cstdint>
#include <memory>

#include "frame/managers/ContentManager.h"

class MetaChapter;
class MetaDataSO;
class MetaPrefs;

/// Main thread only.
class MetaManager : public ContentManager {
public:
    MetaManager();
    ~MetaManager() override;

    bool Initialize() override { return ContentManager::Initialize(); }
    /// The chapter's view goes back to its pool and the chapter is forgotten.
    void Clear() override;

    /// A new model of the saved chapter, or of the table's highest chapter when the saved one is past it.
    void GenerateChapter();
    /// Builds the current chapter's view with everything under it.
    void GenerateChapterObject();
    /// Shows an unlocked chapter (not past the saved one, present in the table) in the decoration scene;
    /// false and no change otherwise.
    bool NavigateToChapter(uint32_t chapter);
    /// The developer jump: saved chapter = chapter, scene and group 1, the chapter's spots not bought (their
    /// experience stays paid); in the decoration scene the chapter then changes as after a purchase.
    void MoveChapter(uint32_t chapter);

    MetaChapter* Chapter() const { return _chapter.get(); }

    /// The decoration table and save record, or null before the game data is up.
    static const MetaDataSO* Table();
    static MetaPrefs* Record();

private:
    std::unique_ptr<MetaChapter> _chapter;
};

#pragma once
/// One chapter of the decoration game: its scenes built from the decoration table and the save record, its
/// view, where the camera goes next, and the chapter's completion with its analytics event.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/MetaDataSO.h"
#include "data/OrderedMap.h"
#include "engine/core/Object.h"

class MetaChapterObject;
class MetaChapterScene;
class MetaPrefs;

/// Main thread only. Built once per chapter shown; afterwards only the completion flags change.
class MetaChapter {
public:
    /// The template of a chapter's view: "Chapter_" and the number.
    static constexpr const char* TEMPLATE_PREFIX = "Chapter_";
    static constexpr const char* END_TIMELINE = "End";
    /// Where the closing timeline of a finished chapter starts.
    static constexpr float END_TIMELINE_START = 3.0f;
    static constexpr const char* CHAPTER_COMPLETE_EVENT = "te_chapter_complete";

    /// Records the chapter-start snapshot (the first one of a chapter stays) and reads the chapter's rows.
    explicit MetaChapter(uint32_t chapter);
    ~MetaChapter();
    MetaChapter(const MetaChapter&) = delete;
    MetaChapter& operator=(const MetaChapter&) = delete;

    /// Builds the view from its template, the scene models with everything below them, then poses the
    /// timeline of the group being worked on (or plays the closing one of a finished chapter). A table
    /// number the view does not index, or a malformed view name, throws.
    void GenerateObject();
    /// The first scene not completed, else the first; throws for a chapter without scenes.
    MetaChapterScene* FocusedScene() const;
    /// The camera to the next purchasable spot.
    void FocusCurrentScene(bool immediate);
    /// A scene reports all its groups done: the chapter completes when every scene is, else every scene
    /// shows again (the next one appears).
    void OnSceneCompleted(MetaChapterScene* scene);
    /// The view back to its pool.
    void OnRemoved();

    uint32_t Chapter() const { return _chapter; }
    /// The saved scene and group numbers, whatever chapter this is.
    uint32_t CurrentScene() const;
    uint32_t CurrentGroup() const;
    bool IsCompleted() const { return _isCompleted; }
    MetaChapterObject* Object() const;
    const std::vector<std::unique_ptr<MetaChapterScene>>& Scenes() const { return _scenes; }

private:
    void SendChapterCompleteEvent(uint32_t nextChapter);

    eng::WeakRef<MetaChapterObject> _object;
    uint32_t _chapter = 0;
    OrderedMap<uint32_t, MetaDataSO::Rows> _chapterProps;
    std::vector<std::unique_ptr<MetaChapterScene>> _scenes;
    MetaPrefs* _prefs = nullptr;
    /// Set when the chapter completes, or at build for a chapter already done.
    bool _isCompleted = false;
};

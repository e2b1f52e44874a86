#pragma once
/// One scene of a chapter: its groups built from the table, which of them show, where the camera goes next,
/// and the scene's completion once its last group is done.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/MetaDataSO.h"
#include "data/OrderedMap.h"
#include "engine/core/Object.h"
#include "frame/types/RewardItem.h"

class MetaChapter;
class MetaChapterGroup;
class MetaChapterSceneObject;
class MetaPrefs;

/// Main thread only.
class MetaChapterScene {
public:
    static constexpr const char* SCENE_COMPLETED_EVENT = "te_scene_completed";

    MetaChapterScene(MetaChapter* chapter, uint32_t scene);
    ~MetaChapterScene();
    MetaChapterScene(const MetaChapterScene&) = delete;
    MetaChapterScene& operator=(const MetaChapterScene&) = delete;

    /// Binds the view and builds the groups under it, then shows. A table group the view does not index
    /// throws.
    void SetObject(MetaChapterSceneObject* view);
    /// Completed, or not past the saved scene: shown; then every group decides for itself.
    void Show();
    /// All groups done (a scene without groups is); the first true answer is kept.
    bool IsCompleted();
    /// The first group not completed, else the first; throws for a scene without groups.
    MetaChapterGroup* FocusedGroup();
    void FocusGroup(bool immediate);
    /// A group reports it has just completed with the rewards it paid: the scene completes when every group
    /// is done, else the saved group advances and the next group shows.
    void CheckAndProcessSceneCompletion(MetaChapterGroup* group, const std::vector<RewardItem>& rewards);

    uint32_t Scene() const { return _scene; }
    uint32_t Chapter() const;
    MetaChapter* OwnerChapter() const { return _chapter; }
    MetaChapterSceneObject* Object() const;
    const std::vector<std::unique_ptr<MetaChapterGroup>>& Groups() const { return _groups; }

private:
    void SendSceneCompletedEvent(const std::vector<RewardItem>& rewards);

    eng::WeakRef<MetaChapterSceneObject> _object;
    OrderedMap<uint32_t, MetaDataSO::Rows> _sceneProps;
    std::vector<std::unique_ptr<MetaChapterGroup>> _groups;
    MetaChapter* _chapter = nullptr;
    uint32_t _scene = 0;
    bool _isCompleted = false;
    /// The completion was processed: at build for a scene already done, else by its last group.
    bool _completionProcessed = false;
    MetaPrefs* _prefs = nullptr;
};

#pragma once
/// One group of a scene: its decoration spots, which one the camera goes to next, and the group's
/// completion with its rewards once its last spot is bought.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

class MetaChapterGroupObject;
class MetaChapterScene;
class MetaDecoItem;
class MetaProperty;

/// Main thread only.
class MetaChapterGroup {
public:
    static constexpr float FOCUS_ZOOM = 10;
    static constexpr float FOCUS_MOVE_DURATION = 0.5f;
    static constexpr float FOCUS_ZOOM_DURATION = 0.5f;

    MetaChapterGroup(MetaChapterScene* scene, uint32_t group);
    ~MetaChapterGroup();
    MetaChapterGroup(const MetaChapterGroup&) = delete;
    MetaChapterGroup& operator=(const MetaChapterGroup&) = delete;

    /// Binds the view and builds the spots under it, then shows. A spot id the view does not index throws.
    void SetObject(MetaChapterGroupObject* view);
    /// Completed, or not past the saved group: shown.
    void Show();
    /// Every spot bought (a group without spots is); the first true answer is kept.
    bool IsCompleted();
    /// The first spot not bought, or null.
    MetaDecoItem* FocusedDeco() const;
    /// Right after a spot's purchase was recorded: true when it was the group's last, in which case the group
    /// pays its rewards and tells its scene. A group completes once; later calls answer false.
    bool CheckAndProcessCompletion(MetaDecoItem* deco);
    /// The camera to the next purchasable spot, gliding or at once.
    void PlayFocusDecoAnimation(bool immediate);

    const MetaProperty* Prop() const { return _prop; }
    uint32_t Group() const { return _group; }
    MetaChapterScene* Scene() const { return _scene; }
    MetaChapterGroupObject* Object() const;
    const std::vector<std::unique_ptr<MetaDecoItem>>& DecoItems() const { return _decoItems; }

private:
    eng::WeakRef<MetaChapterGroupObject> _object;
    const MetaProperty* _prop = nullptr;
    std::vector<std::unique_ptr<MetaDecoItem>> _decoItems;
    MetaChapterScene* _scene = nullptr;
    uint32_t _group = 0;
    bool _isCompleted = false;
    /// The completion was paid: at build for a group already done, else by its last purchase.
    bool _completionProcessed = false;
};

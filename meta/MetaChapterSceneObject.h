#pragma once
/// The view of a chapter's scene: holds its group views, indexed by the number in their names.
#include <cstdint>
#include <map>

#include "engine/core/Object.h"
#include "frame/assets/Entity.h"

class MetaChapterGroupObject;
class MetaChapterScene;

class MetaChapterSceneObject : public Entity {
public:
    static constexpr const char* TYPE_NAME = "MetaChapterSceneObject";

    /// Once per pooled object: indexes the group views; a malformed or repeated number throws.
    bool Initialize() override;
    void Set(MetaChapterScene* scene);
    void Show(bool isAvailable);

    MetaChapterScene* Scene() const { return _scene; }
    void SetScene(MetaChapterScene* scene) { _scene = scene; }
    const std::map<uint32_t, eng::WeakRef<MetaChapterGroupObject>>& GroupObjects() const { return _groups; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    MetaChapterScene* _scene = nullptr;
    std::map<uint32_t, eng::WeakRef<MetaChapterGroupObject>> _groups;
};

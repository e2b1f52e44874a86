#pragma once
/// The view of a scene's group: holds its spot views, indexed by their names (the spot ids).
#include <cstdint>
#include <map>

#include "engine/core/Object.h"
#include "frame/assets/Entity.h"

class MetaChapterGroup;
class MetaDecoItemObject;

class MetaChapterGroupObject : public Entity {
public:
    static constexpr const char* TYPE_NAME = "MetaChapterGroupObject";

    /// Once per pooled object: indexes the spot views; a name that is not a number, or a repeated one,
    /// throws.
    bool Initialize() override;
    void Set(MetaChapterGroup* group);
    void Show(bool isAvailable);

    MetaChapterGroup* Group() const { return _group; }
    void SetGroup(MetaChapterGroup* group) { _group = group; }
    const std::map<uint32_t, eng::WeakRef<MetaDecoItemObject>>& DecoItems() const { return _decoItems; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    MetaChapterGroup* _group = nullptr;
    std::map<uint32_t, eng::WeakRef<MetaDecoItemObject>> _decoItems;
};

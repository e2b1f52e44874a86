/*
 * Indexes the group views under a scene's object and switches that object on or off.
 * MetaChapterScene looks its table groups up in this index.
 */
#include "meta/MetaChapterSceneObject.h"

#include "meta/MetaChapterGroupObject.h"
#include "meta/MetaViewIndex.h"

bool MetaChapterSceneObject::Initialize() {
    if (!Entity::Initialize()) return false;
    // The key is the number after the underscore, so a name ending in "_2" is stored under 2.
    _groups =
        MetaViewIndex::Build<MetaChapterGroupObject>(GetGameObject(), MetaViewIndex::NumberAfterUnderscore);
    return true;
}

void MetaChapterSceneObject::Set(MetaChapterScene* scene) {
    Initialize();
    _scene = scene;
}

void MetaChapterSceneObject::Show(bool isAvailable) {
    GetGameObject()->SetActive(isAvailable);
}

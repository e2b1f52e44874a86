/*
 * Indexes the spot views under a group's object and switches that object on or off.
 * MetaChapterGroup reads the index to pair table ids with views.
 */
#include "meta/MetaChapterGroupObject.h"

#include "meta/MetaDecoItemObject.h"
#include "meta/MetaViewIndex.h"

bool MetaChapterGroupObject::Initialize() {
    if (!Entity::Initialize()) return false;
    // The whole name is the key here, so a spot view named "12" is stored under 12.
    _decoItems = MetaViewIndex::Build<MetaDecoItemObject>(
        GetGameObject(), [](const std::string& name) { return MetaViewIndex::ParseNumber(name, name); });
    return true;
}

void MetaChapterGroupObject::Set(MetaChapterGroup* group) {
    Initialize();
    _group = group;
}

void MetaChapterGroupObject::Show(bool isAvailable) {
    GetGameObject()->SetActive(isAvailable);
}

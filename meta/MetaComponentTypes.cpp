/*
 * Registers the component types of the decoration game with the engine, each under its own
 * TYPE_NAME. Register has to run before anything looks these types up by name.
 */
#include "meta/MetaComponentTypes.h"

#include "engine/assets/PropertyReader.h"
#include "meta/CharacterAnimationObject.h"
#include "meta/MetaChapterGroupObject.h"
#include "meta/MetaChapterObject.h"
#include "meta/MetaChapterSceneObject.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaPurchaseBtn.h"
#include "meta/MetaScene.h"
#include "meta/UI_Button_OnlyOneChance.h"
#include "meta/UI_Cutscene.h"
#include "meta/UI_Cutscene_Cell.h"
#include "meta/UI_Cutscene_Illust.h"
#include "meta/UI_CutsceneScrollView.h"
#include "meta/UI_Dialogue.h"
#include "meta/UI_Dialogue_Character.h"
#include "meta/UI_MetaBottom.h"
#include "meta/UI_MetaFeatureButton.h"
#include "meta/UI_MetaIcons.h"
#include "meta/UI_MetaScene.h"

namespace {

// A type passed here must declare a TYPE_NAME constant, otherwise the call does not compile. A new
// component without properties to read needs just one more Add line below.
template <class T> void Add() {
    eng::RegisterComponentType<T>(T::TYPE_NAME);
}

} // namespace

void MetaComponentTypes::Register() {
    Add<MetaScene>();
    Add<MetaChapterObject>();
    Add<MetaChapterSceneObject>();
    Add<MetaChapterGroupObject>();
    Add<MetaDecoItemObject>();
    Add<MetaPurchaseBtn>();
    Add<UI_MetaScene>();
    Add<UI_MetaBottom>();
    Add<UI_MetaIcons>();
    Add<UI_CollectionBookButton>();
    Add<UI_RouletteButton>();
    Add<UI_PassButton>();
    Add<UI_Button_OnlyOneChance>();
    Add<UI_Cutscene>();
    Add<UI_CutsceneScrollView>();
    Add<UI_Cutscene_Cell>();
    Add<UI_Cutscene_Illust>();
    Add<UI_Dialogue>();
    Add<UI_Dialogue_Character>();
    // This type is registered directly because Add passes no property reader. The extra function
    // fills the component's id from the property "id".
    eng::RegisterComponentType<CharacterAnimationObject>(
        CharacterAnimationObject::TYPE_NAME,
        [](CharacterAnimationObject& c, eng::PropertyReader& r) { r.Read("id", c.id); });
}

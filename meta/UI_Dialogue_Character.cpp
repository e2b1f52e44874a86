/*
 * Puts a row's character and name on one side of the dialogue. Each Set wraps the skeleton object
 * found by Initialize in a new Character, loops the row's animation on it and reads the localized
 * name.
 */
#include "meta/UI_Dialogue_Character.h"

#include <fmt/format.h>

#include "data/CharacterProperty.h"
#include "data/CutsceneProperty.h"
#include "engine/core/GameObject.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "meta/Character.h"
#include "meta/CharacterObject.h"
#include "ui/UI_Text.h"

bool UI_Dialogue_Character::Initialize() {
    if (!UI::Initialize()) return false;
    _nameText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Name");
    _character = Extensions::FindChild<CharacterObject>(GetGameObject(), "skeletonCh");
    return true;
}

void UI_Dialogue_Character::Set(const CutsceneProperty& prop) {
    Initialize();
    // Replaces the model of the previous line. Speaker() hands out a raw pointer to it, so a
    // pointer taken earlier must not be used past this call.
    _model = std::make_shared<Character>(prop.characterId);
    _model->SetObject(_character, true);
    _model->SetAnimState(prop.animType);
    _model->SetLooping(true);
    // The name of the row the table gave, which for an unknown id is its fallback character.
    const CharacterProperty* row = _model->Prop();
    if (LocalizationManager* locale = Main::Locale(); locale && _nameText)
        _nameText->SetText(locale->Get(LocaleTable::Character,
                                       fmt::format("character_name_{}", row ? row->id : prop.characterId)));
}

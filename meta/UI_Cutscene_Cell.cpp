/*
 * Fills one chat cell from a cutscene row and animates it in. Set builds a new Character on the
 * cell's skeleton, derives sprite names from the character's row and text keys from the cutscene
 * row, then starts one sequence that scales in the portrait and the balloon. A reused cell may
 * still be animating, so Set and OnRelease both kill the sequence before they touch those scales.
 */
#include "meta/UI_Cutscene_Cell.h"

#include <fmt/format.h>

#include "data/CharacterProperty.h"
#include "data/CutsceneProperty.h"
#include "data/CutType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "meta/Character.h"
#include "meta/CharacterObject.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

namespace {

// Keeps a child that was not found as null, which Set and OnRelease check for.
eng::Transform* TransformOf(eng::GameObject* object) {
    return object ? &object->GetTransform() : nullptr;
}

} // namespace

bool UI_Cutscene_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _frameInImage = Extensions::FindChild<UI_Image>(go, "image_Frame_in");
    _frameOutImage = Extensions::FindChild<UI_Image>(go, "image_Frame_out");
    _chSkeleton = Extensions::FindChild<CharacterObject>(go, "skeleton_Ch");
    _balloonImage = Extensions::FindChild<UI_Image>(go, "image_Balloon");
    _lineText = Extensions::FindChild<UI_Text>(go, "text_Line");
    _nameText = Extensions::FindChild<UI_Text>(go, "text_Name");
    _profileTr = TransformOf(Extensions::FindChild(go, "area_Profile"));
    _talkTr = TransformOf(Extensions::FindChild(go, "area_Talk"));
    return true;
}

void UI_Cutscene_Cell::Set(const CutsceneProperty& prop, int idx) {
    Initialize();
    // The entry animation scales only the two areas inside, so the cell's own scale is put back to
    // full here.
    GetTransform().SetLocalScale({1, 1, 1});

    _character = std::make_shared<Character>(prop.characterId);
    _character->SetObject(_chSkeleton, true);
    _character->SetAnimState(prop.animType);
    _character->SetLooping(false);

    const CharacterProperty* row = _character->Prop();
    // The resource name is a prefix: "abc" leads to "abc_in", "abc_name" and "abc_Speech", or
    // "abc_Think" for any type other than Speech.
    const std::string r = row ? row->cutsceneResource : std::string();
    if (ResourceManager* resources = Main::Resource()) {
        if (_frameInImage) _frameInImage->SetSprite(resources->GetSprite(r + "_in"));
        if (_frameOutImage) _frameOutImage->SetSprite(resources->GetSprite(r + "_name"));
        if (_balloonImage)
            _balloonImage->SetSprite(
                resources->GetSprite(r + (prop.type != CutType::Speech ? "_Think" : "_Speech")));
    }
    if (LocalizationManager* locale = Main::Locale()) {
        if (_nameText)
            _nameText->SetText(
                locale->Get(LocaleTable::Character, fmt::format("character_name_{}", prop.characterId)));
        if (_lineText)
            _lineText->SetText(
                locale->Get(LocaleTable::Cutscene, fmt::format("cutscene_{}_{:02}", prop.GetKey(), idx)));
    }

    _entrySequence.Kill();
    if (!_profileTr || !_talkTr) return;
    _profileTr->SetLocalScale({0, 0, 0});
    // Only the width starts at zero, so the balloon unfolds sideways at its full height.
    _talkTr->SetLocalScale({0, 1, 1});
    // Join starts the balloon's tween alongside the portrait's, not after it. In the sequence's
    // own time the portrait takes 0 to 0.6 s and the delayed balloon 0.3 to 0.9 s; OutBack is then
    // laid over the sequence as a whole.
    _entrySequence = eng::Tweens::Sequence()
                         .Append(eng::Tweens::Scale(*_profileTr, 1.0f, PROFILE_DURATION))
                         .Join(eng::Tweens::Scale(*_talkTr, 1.0f, TALK_DURATION)
                                   .SetDelay(TALK_DELAY)
                                   .SetEase(eng::Ease::InCirc))
                         .SetEase(eng::Ease::OutBack)
                         .SetLink(GetGameObject());
}

// Leaves both areas collapsed, the state Set animates from, so a reused cell does not appear at
// full size first.
void UI_Cutscene_Cell::OnRelease() {
    _entrySequence.Kill();
    if (_profileTr) _profileTr->SetLocalScale({0, 0, 0});
    if (_talkTr) _talkTr->SetLocalScale({0, 1, 1});
}

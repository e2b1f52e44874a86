/*
 * Fills the spotlight's speech bubble: Set writes the text, registers the guide character in the
 * action log and plays the message's animation in a loop.
 */
#include "hud/UI_Focus_Msg.h"

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "frame/utilities/Extensions.h"
#include "meta/Character.h"
#include "meta/CharacterObject.h"
#include "ui/UI_Text.h"

bool UI_Focus_Msg::Initialize() {
    if (!UI::Initialize()) return false;
    _bubbleText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Bubble");
    _chSkeleton = Extensions::FindChild<CharacterObject>(GetGameObject(), "skeleton_Ch");
    return true;
}

void UI_Focus_Msg::Set(const FocusMsg& msg) {
    Initialize();
    if (_bubbleText) _bubbleText->SetText(msg.Desc);
    if (Prefs::IsInitialized())
        if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) log->RegisterCharacter(GUIDE_CHARACTER_ID);
    // Without a character object the bubble still has its text, and the guide is already
    // registered.
    if (!_chSkeleton) return;
    // The character is built at the first message and kept; later messages only change its
    // animation.
    if (!_guide) {
        _guide = std::make_shared<Character>(GUIDE_CHARACTER_ID);
        _guide->SetObject(_chSkeleton, true);
    }
    _guide->SetAnimState(msg.AnimType);
    _guide->SetLooping(true);
}

eng::RectTransform* UI_Focus_Msg::Rect() {
    Initialize();
    return GetGameObject()->GetComponent<eng::RectTransform>();
}

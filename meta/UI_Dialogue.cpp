/*
 * Steps through the lines of one key between two speakers. Set loads the lines and shows the first
 * by calling OnClick itself; each tap then shows the line at _idx and moves the index on, until a
 * tap past the end closes the popup. Only the side that speaks stays active.
 */
#include "meta/UI_Dialogue.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "meta/UI_Dialogue_Character.h"
#include "ui/UI_NoPressButton.h"
#include "ui/UI_Text.h"

bool UI_Dialogue::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _clickDimButton = Extensions::FindChild<UI_NoPressButton>(go, "click_dim");
    _leftCharacter = Extensions::FindChild<UI_Dialogue_Character>(go, "ch_Left");
    _rightCharacter = Extensions::FindChild<UI_Dialogue_Character>(go, "ch_Right");
    _dialogueText = Extensions::FindChild<UI_Text>(go, "text_Dialogue");
    if (_clickDimButton) {
        // Handlers the button already carried are dropped, so that a tap does nothing but advance
        // the dialogue.
        _clickDimButton->RemoveAllEvents();
        _clickDimButton->SetEvent(this, &UI_Dialogue::OnClick);
    }
    return true;
}

void UI_Dialogue::Set(const std::string& key) {
    Initialize();
    DataManager* data = Main::Data();
    const CutsceneDataSO* table = data ? data->CutsceneDataSo() : nullptr;
    const CutsceneDataSO::Lines* lines = table ? table->GetProperty(key) : nullptr;
    if (!lines || lines->empty()) {
        eng::Log::Error("[UIDialogue] properties are null");
        _properties.clear();
        Close();
        return;
    }
    _properties = *lines;
    _idx = 1;
    OnClick();
}

void UI_Dialogue::OnClick() {
    if (_idx > int(_properties.size())) {
        const bool enabled = _canvas && _canvas->IsEnabled();
        eng::Log::Info(std::string("[UIDialogue] Close?") + (enabled ? "True" : "False"));
        Close();
        return;
    }
    const CutsceneProperty& row = *_properties[size_t(_idx - 1)];
    UI_Dialogue_Character* speaker = row.isLeft ? _leftCharacter : _rightCharacter;
    UI_Dialogue_Character* other = row.isLeft ? _rightCharacter : _leftCharacter;
    if (speaker) {
        // Filled before it is activated, so a side that was hidden does not come up with its
        // previous speaker.
        speaker->Set(row);
        speaker->GetGameObject()->SetActive(true);
    }
    if (other) other->GetGameObject()->SetActive(false);
    if (LocalizationManager* locale = Main::Locale(); locale && _dialogueText)
        _dialogueText->SetText(
            locale->Get(LocaleTable::Cutscene, fmt::format("cutscene_{}_{:02}", row.GetKey(), _idx)));
    // Must follow the text lookup, whose key holds the number of the line being shown.
    ++_idx;
}

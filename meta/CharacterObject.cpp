#include "meta/CharacterObject.h"

#include "data/CharacterProperty.h"
#include "data/Enums.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "meta/Character.h"

void CharacterObject::Set(std::shared_ptr<Character> character) {
    Initialize();
    _character = std::move(character);
    ShowPortrait();
    if (_character) OnStateChanged(_character->AnimState(), true);
}

void CharacterObject::OnStateChanged(CharacterAnimState state, bool loop) {
    _animationName = Enums::ToString(state);
    _loop = loop;
}

void CharacterObject::ShowPortrait() {
    const CharacterProperty* prop = _character ? _character->Prop() : nullptr;
    ResourceManager* resources = Main::Resource();
    if (!prop || !resources) return;
    auto sprite = resources->GetSprite(prop->resourceAddress);
    if (auto* image = GetGameObject()->GetComponent<eng::Image>())
        image->SetSprite(sprite);
    else if (auto* renderer = GetGameObject()->GetComponent<eng::SpriteRenderer>())
        renderer->SetSprite(sprite);
}

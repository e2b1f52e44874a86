/*
 * Draws a character either as an animated skeleton or as a portrait. Set chooses by asking Figure,
 * loads the skeleton or the sprite, and starts the model's current state; later state changes
 * arrive through OnStateChanged and PlayAnimation. The requested animation name and looping are
 * recorded even when nothing can play them, so AnimationName and IsLooping tell the last request,
 * not what is on screen.
 */
#include "meta/CharacterObject.h"

#include "data/CharacterProperty.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "meta/Character.h"

bool CharacterObject::Initialize() {
    if (!Entity::Initialize()) return false;
    // The first animator found wins. The same object is kept twice: as the animator to call, and
    // as the component whose life can be tracked.
    for (eng::Component* c : GetGameObject()->GetComponentsInChildren<eng::Component>(true))
        if (auto* figure = dynamic_cast<eng::SkeletonAnimator*>(c)) {
            _figure = figure;
            _figureOwner = c;
            break;
        }
    return true;
}

eng::SkeletonAnimator* CharacterObject::Figure() {
    Initialize();
    // The raw pointer alone couldn't show that the figure was destroyed after Initialize found it.
    return _figureOwner.IsAlive() ? _figure : nullptr;
}

void CharacterObject::Set(std::shared_ptr<Character> character) {
    Initialize();
    _character = std::move(character);
    eng::SkeletonAnimator* figure = Figure();
    if (!figure) {
        ShowPortrait();
        if (_character) {
            _animationName = Enums::ToString(_character->AnimState());
            _loop = true;
        }
        return;
    }
    // The skeleton has to be swapped in first, because HasAnimation below must look in the new
    // character's data.
    ShowSkeleton(*figure);
    if (!_character) return;
    _animationName = Enums::ToString(_character->AnimState());
    _loop = true;
    if (figure->HasAnimation(_animationName))
        figure->SetAnimation(_animationName, true);
    else
        eng::Log::Error("✗ Animation '" + _animationName + "' not found!");
}

void CharacterObject::ShowSkeleton(eng::SkeletonAnimator& figure) {
    const CharacterProperty* prop = _character ? _character->Prop() : nullptr;
    ResourceManager* resources = Main::Resource();
    std::shared_ptr<const eng::SkeletonData> data;
    if (prop && resources) {
        std::string name = prop->GetSkeletonDataName();
        if (!name.empty()) data = resources->Get<const eng::SkeletonData>(name);
    }
    // Without data the figure is emptied: it draws nothing rather than the previous character.
    figure.SetSkeletonData(std::move(data));
    figure.SetInitialSkin(prop ? prop->skinName : std::string());
    // Called last, so that it works with the data and skin just set.
    figure.Initialize();
}

void CharacterObject::OnStateChanged(CharacterAnimState state, bool loop) {
    PlayAnimation(Enums::ToString(state), loop);
}

void CharacterObject::PlayAnimation(std::string name, bool loop) {
    _animationName = std::move(name);
    _loop = loop;
    eng::SkeletonAnimator* figure = Figure();
    if (!figure) return;
    const eng::SkeletonData* data = figure->GetSkeletonData();
    // Without data there is no skeleton name for the error below, so this case is reported
    // separately.
    if (!data) {
        eng::Log::WarningF("[CharacterObject] Skeleton not ready, cannot set animation: {}", _animationName);
        return;
    }
    if (!figure->HasAnimation(_animationName)) {
        eng::Log::Error("[CharacterObject] Animation '" + _animationName + "' not found in skeleton '" +
                        data->Name() + "'");
        return;
    }
    figure->SetAnimation(_animationName, _loop);
}

void CharacterObject::ShowPortrait() {
    const CharacterProperty* prop = _character ? _character->Prop() : nullptr;
    ResourceManager* resources = Main::Resource();
    // Without a row or a resource manager the picture already shown stays.
    if (!prop || !resources) return;
    auto sprite = resources->GetSprite(prop->resourceAddress);
    // An image is preferred; the sprite renderer is used only when this object has no image.
    if (auto* image = GetGameObject()->GetComponent<eng::Image>())
        image->SetSprite(sprite);
    else if (auto* renderer = GetGameObject()->GetComponent<eng::SpriteRenderer>())
        renderer->SetSprite(sprite);
}

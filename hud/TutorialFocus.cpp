/*
 * Opens the tutorial spotlight with its message, turns positions into screen points and passes
 * tutorial events on to analytics. CreateFocus looks its text up and leaves the rest to
 * CreateFocusWithText, which opens the spotlight and fills in one request. The managers are
 * fetched on each call and may be missing: conversions and texts then fall back to a plain value,
 * and analytics calls are dropped.
 */
#include "hud/TutorialFocus.h"

#include "board/scene/FocusTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "hud/UI_Focus.h"
#include "ui/UIManager.h"

namespace TutorialFocus {

UI_Focus* CreateFocus(eng::Vec2 target, const std::string& localeKey, float radius,
                      CharacterAnimState animType, std::optional<eng::Vec2> msgOffset,
                      std::function<void()> onFocus) {
    return CreateFocusWithText(target, GeneralText(localeKey), radius, animType, msgOffset,
                               std::move(onFocus));
}

UI_Focus* CreateFocusWithText(eng::Vec2 target, std::string desc, float radius, CharacterAnimState animType,
                              std::optional<eng::Vec2> msgOffset, std::function<void()> onFocus) {
    UIManager* ui = Main::UI();
    UI_Focus* focus = ui ? ui->OpenFocus<UI_Focus>() : nullptr;
    if (!focus) return nullptr;
    FocusTarget request;
    request.Target = target;
    request.Radius = radius;
    request.OnFocus = std::move(onFocus);
    const eng::Vec2 offset = msgOffset.value_or(eng::Vec2{0, DEFAULT_MSG_RISE});
    // ReferenceToScreen reads the canvas of the current focus, so this has to come after
    // OpenFocus; earlier it could only fall back to 1. At a scale of 0.5 the default offset of 400
    // becomes 200 pixels above the target.
    request.Msg = FocusMsg{std::move(desc), animType, target + offset * ReferenceToScreen()};
    focus->SetFocus(request);
    return focus;
}

float ReferenceToScreen() {
    UIManager* ui = Main::UI();
    UI_Popup* focus = ui ? ui->CurrentFocus() : nullptr;
    eng::Canvas* canvas = focus ? focus->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // A scale of 0 would put the bubble right on the target, and a negative one on its opposite
    // side, so both count as 1.
    return scale > 0 ? scale : 1.0f;
}

eng::Vec2 WorldToScreen(eng::Vec3 world) {
    ScreenManager* screens = Main::Screen();
    eng::Camera* camera = screens ? screens->Camera() : nullptr;
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

eng::Vec2 ScreenPointOf(const eng::Transform& transform) {
    // A screen element converts through its own canvas (overlay popups have no camera).
    if (eng::GameObject* go = transform.GetGameObject())
        if (auto* rect = go->GetComponent<eng::RectTransform>())
            return rect->WorldToScreen(transform.Position());
    return WorldToScreen(transform.Position());
}

eng::Vec2 ScreenCentreOf(const eng::Transform& transform) {
    // Position is the element's pivot, which lies off the middle unless the pivot is centred, so
    // the rectangle is used where there is one.
    if (eng::GameObject* go = transform.GetGameObject())
        if (auto* rect = go->GetComponent<eng::RectTransform>()) return rect->ScreenRect().Center();
    return ScreenPointOf(transform);
}

std::string GeneralText(const std::string& key) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::General, key) : key;
}

void StartTutorial(const std::string& key) {
    if (EventManager* events = Main::Event()) events->StartTutorial(key);
}

void StepComplete(int step, const std::string& key, const std::string& type, bool skipped) {
    if (EventManager* events = Main::Event()) events->StepComplete(step, key, type, skipped);
}

void TutorialComplete() {
    if (EventManager* events = Main::Event()) events->TutorialComplete();
}

} // namespace TutorialFocus

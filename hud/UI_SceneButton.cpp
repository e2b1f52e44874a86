/*
 * Switches to the scene in sceneName on a click, leaving a trigger name on the board it departs
 * from or arrives at.
 */
#include "hud/UI_SceneButton.h"

#include "board/scene/GameScene.h"
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"

bool UI_SceneButton::Initialize() {
    if (!UI_Button::Initialize()) return false;
    SetEvent(this, &UI_SceneButton::OnClickHome);
    return true;
}

void UI_SceneButton::OnClickHome() {
    SceneManagerEx* scenes = Main::Scene();
    if (!scenes || sceneName.empty()) return;
    if (GameScene* board = GameScene::Current()) board->LeaveTrigger = GetGameObject()->GetName();
    const std::string target = sceneName;
    // The callback captures a copy of the name, because this button may be gone with its scene by
    // then.
    scenes->SwitchAsync(target, [target] {
        if (target != GameScene::SCENE_NAME) return;
        if (GameScene* board = GameScene::Current()) board->EnterTrigger = HOME_TRIGGER;
    });
}

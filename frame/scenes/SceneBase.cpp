/*
 * Start launches a wait until the object's own scene is the active one, and the wait then calls
 * the virtual Initialize, so a subclass's set-up runs from there. An additively loaded scene
 * therefore does not register itself as current while another scene is still active.
 */
#include "frame/scenes/SceneBase.h"

#include "engine/assets/PrefabAsset.h"
#include "engine/assets/Prefabs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"

void SceneBase::Start() {
    eng::Task<> routine = WaitForActiveScene();
    // The wait's condition captures this, so OnDestroy cancels it through the same source.
    routine.StopOn(_life.Token());
    routine.Forget("SceneBase start");
}

void SceneBase::OnDestroy() {
    _life.Cancel();
}

eng::Task<> SceneBase::WaitForActiveScene() {
    co_await eng::WaitUntil(
        [this] { return eng::SceneManager::GetActiveScene() == GetGameObject()->GetScene(); });
    Initialize();
}

bool SceneBase::Initialize() {
    if (_initialized) return false;
    // Set before the work below, so a call that fails on the template is not repeated.
    _initialized = true;

    // Pointer events are dispatched by the engine itself; the scene object only marks that a scene set it up.
    if (!eng::GameObject::Find(EVENT_SYSTEM)) {
        ResourceManager* resources = Main::Resource();
        std::shared_ptr<const eng::PrefabAsset> templateAsset =
            resources ? resources->Get<const eng::PrefabAsset>(EVENT_SYSTEM) : nullptr;
        eng::GameObject* eventSystem =
            templateAsset ? eng::Prefabs::InstantiateEntry(templateAsset->root, nullptr, EVENT_SYSTEM)
                          : nullptr;
        if (!eventSystem) {
            eng::Log::Error("[Scene] the EventSystem template failed to load");
            return false;
        }
        // The next scene's Find looks for this exact name and then creates no second object.
        eventSystem->SetName(EVENT_SYSTEM);
    }
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetCurrent(this);
    if (syncDisplayedCurrencies) syncDisplayedCurrencies();
    return true;
}

#pragma once
/// Stands in for the board scene "GameScene" until the board is built: a camera and a plain background, and
/// the board scene's start as the overlay sees it (transition up, managers cleared, ready, overlay hidden).
#include "frame/SceneBase.h"

namespace eng {
class Scene;
}

class BoardScenePlaceholder : public SceneBase {
public:
    static constexpr const char* SCENE_NAME = "GameScene";

    bool Initialize() override;

    /// Registers the scene "GameScene" unless a scene of that name is registered already.
    static void RegisterScene();
    /// The scene's objects: this component, a camera and the background.
    static void Build(eng::Scene& scene);
};

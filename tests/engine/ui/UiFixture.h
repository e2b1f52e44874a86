/*
 * Boots an engine for UI tests and offers small builders that put canvases, rects and images into
 * its scene. SetUp loads an empty scene first and then installs the UI. From there a test builds
 * objects, injects touches and calls Step to let the engine act on them. The builders return raw
 * GameObject pointers, so the objects belong to the scene and not to the test.
 */
#pragma once
// Shared setup for UI tests: an engine with an empty scene, the UI installed on a 1080x1920 screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("UiTest", [](Scene&) {});
        auto op = SceneManager::LoadSceneAsync("UiTest");
        // Loading is asynchronous and moves on only as the engine steps, so the loop pumps frames
        // until the scene is ready.
        while (!op->IsDone())
            engine.Step(1.0 / 60);
        UiSystem::Install(engine);
        UiSystem::SetScreenSize({1080, 1920});
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0 / 60);
    }

    static GameObject* MakeCanvas(const std::string& name, int order = 0, bool raycaster = true) {
        GameObject* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        if (raycaster) go->AddComponent<GraphicRaycaster>();
        return go;
    }

    /// A child rect anchored at the parent's bottom-left corner: position is its bottom-left corner.
    static GameObject* MakeRect(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on one point, the size delta is the rect's actual size.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.Size());
        rt->SetAnchoredPosition(r.Min());
        return go;
    }

    static GameObject* MakeImage(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = MakeRect(name, parent, r);
        go->AddComponent<Image>();
        return go;
    }

    static void Tap(Vec2 p, int id = 1) {
        // This only injects the events; tests call Step afterwards before they check the outcome.
        Input::InjectTouchDown(id, p);
        Input::InjectTouchUp(id, p);
    }

    Engine engine;
};

} // namespace eng::test

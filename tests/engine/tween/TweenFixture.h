#pragma once
/// An engine with the tween manager installed and an empty scene loaded; tests step it frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace eng::test {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        SceneManager::Register("Empty", [](Scene&) {});
        auto op = SceneManager::LoadSceneAsync("Empty");
        while (!op->IsDone())
            engine.Step(1.0 / 60);
        tweens = TweenManager::Install(engine);
    }
    ~TweenFixture() override { tweens.reset(); }

    void Step(double dt) { engine.Step(dt); }
    void Steps(int count, double dt) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }

    /// A linear float tween on `value` (the usual subject of these tests).
    static TweenHandle FloatTo(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    Engine engine;
    std::unique_ptr<TweenManager> tweens;
    std::vector<std::string> events;
};

} // namespace eng::test

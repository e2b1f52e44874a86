#pragma once
// Shared by the UI module's tests: the headless engine on a 1080x1920 screen with an empty scene holding one
// overlay canvas, helpers that build views under a navigator as a scene author places them, and a way to
// read the result of a task once the frames have run it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/TestWorld.h"
#include "ui/UiServices.h"
#include "uimodule/components/BlockDim.h"
#include "uimodule/components/EventBtn.h"
#include "uimodule/time/TimeController.h"
#include "uimodule/UiModuleServices.h"
#include "uimodule/utility/InputControlUtility.h"
#include "uimodule/view/UINavigation.h"
#include "uimodule/view/UIView.h"

namespace uimtest {

/// Distinct view classes: the navigator knows one view per class.
template <int N> class View : public uimodule::UIView {};
using ViewA = View<1>;
using ViewB = View<2>;
using ViewC = View<3>;
using ViewR = View<4>;

/// Keeps a task's outcome where a test can read it after stepping frames.
template <class T> struct Outcome {
    std::optional<T> value;
    bool failed = false;
    bool canceled = false;
    bool Done() const { return value.has_value() || failed || canceled; }
};

template <class T> eng::Task<> Watch(eng::Task<T> task, std::shared_ptr<Outcome<T>> out) {
    try {
        out->value = co_await std::move(task);
    } catch (const eng::OperationCanceledException&) {
        out->canceled = true;
    } catch (...) {
        out->failed = true;
    }
}

/// Starts watching a task; the returned outcome fills in as frames run.
template <class T> std::shared_ptr<Outcome<T>> Track(eng::Task<T> task) {
    auto out = std::make_shared<Outcome<T>>();
    Watch(std::move(task), out).Forget("test watch");
    return out;
}

inline eng::Task<> WatchVoid(eng::Task<> task, std::shared_ptr<Outcome<bool>> out) {
    try {
        co_await std::move(task);
        out->value = true;
    } catch (const eng::OperationCanceledException&) {
        out->canceled = true;
    } catch (...) {
        out->failed = true;
    }
}

inline std::shared_ptr<Outcome<bool>> TrackVoid(eng::Task<> task) {
    auto out = std::make_shared<Outcome<bool>>();
    WatchVoid(std::move(task), out).Forget("test watch");
    return out;
}

inline int& ClickEffects() {
    static int clicks = 0;
    return clicks;
}

/// The game's click effect would start the whole game's services; tests count clicks instead.
inline void CountClicks() {
    UiServices::playClickEffect = [] { ++ClickEffects(); };
    ClickEffects() = 0;
}

/// Requests a view and shows it as soon as it is given, as scene code does.
template <class T>
eng::Task<> RequestAndShow(uimodule::UINavigation* navigation, std::shared_ptr<Outcome<T*>> out) {
    T* view = co_await navigation->template GetView<T>();
    out->value = view;
    if (view) view->ShowAsync().Forget("test show");
}

class UiModuleFixture : public TestWorld {
protected:
    void SetUp() override {
        CountClicks();
        h = std::make_unique<eng::Harness>();
        eng::SceneManager::Register("UiModuleTest", [](eng::Scene&) {
            eng::GameObject* go = eng::GameObject::Create("Canvas");
            go->AddComponent<eng::RectTransform>();
            go->AddComponent<eng::Canvas>()->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
            auto* scaler = go->AddComponent<eng::CanvasScaler>();
            scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
            scaler->SetReferenceResolution({1080, 1920});
            go->AddComponent<eng::GraphicRaycaster>();
        });
        ASSERT_TRUE(h->LoadScene("UiModuleTest"));
        canvas = h->Find("Canvas");
        ASSERT_NE(canvas, nullptr);
    }

    /// A centred rect of the given size under parent.
    static eng::RectTransform* MakeRect(const std::string& name, eng::GameObject* parent, eng::Vec2 size) {
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        auto* rect = go->AddComponent<eng::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    /// A view panel as a scene author places one: a coloured image filling a centred rect.
    template <class T>
    static T* MakeView(const std::string& name, eng::GameObject* parent, eng::Vec2 size = {600, 800},
                       eng::Color color = eng::Color::White()) {
        eng::RectTransform* rect = MakeRect(name, parent, size);
        rect->GetGameObject()->AddComponent<eng::Image>()->SetColor(color);
        return rect->GetGameObject()->AddComponent<T>();
    }

    /// A full-screen root "Views" with a navigator, its dim "Dim" and the views `build` adds, woken together
    /// as a scene wakes.
    template <class Build> uimodule::UINavigation* MakeNavigator(Build build) {
        eng::GameObject* root = eng::GameObject::Create("Views", canvas);
        root->SetActive(false);
        auto* rect = root->AddComponent<eng::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        eng::RectTransform* dimRect = MakeRect("Dim", root, {0, 0});
        dimRect->SetAnchors({0, 0}, {1, 1});
        dimRect->GetGameObject()->AddComponent<eng::Image>();
        dim = dimRect->GetGameObject()->AddComponent<uimodule::BlockDim>();
        build(root);
        auto* navigation = root->AddComponent<uimodule::UINavigation>();
        navigation->SetDim(dim);
        root->SetActive(true);
        return navigation;
    }

    /// Steps until the request has been answered.
    template <class T> T* Open(uimodule::UINavigation* navigation) {
        auto got = std::make_shared<Outcome<T*>>();
        RequestAndShow<T>(navigation, got).Forget("test request");
        h->StepUntil([&] { return got->Done(); }, 30);
        return got->value.value_or(nullptr);
    }

    static float Alpha(uimodule::UIView* view) {
        auto* group = view->GetGameObject()->GetComponent<eng::CanvasGroup>();
        return group ? group->Alpha() : 1;
    }
    static bool Active(eng::Component* c) { return c->GetGameObject()->ActiveInHierarchy(); }

    eng::GameObject* canvas = nullptr;
    uimodule::BlockDim* dim = nullptr;
};

} // namespace uimtest

#pragma once
// Shared by the feature popup scenarios: the whole game booted to the board scene in a fresh data folder,
// with helpers to open a popup, find its parts and look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "hud/ItemDisplay.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

class BoardPopupScenario : public RestartableBootFixture {
protected:
    // A country whose players are reported to analytics, so the events can be checked.
    BoardPopupScenario() : RestartableBootFixture("KR") {}

    void SetUp() override {
        ASSERT_TRUE(BootToBoard());
        StepFor(1.0);
    }
    /// Lets reward flights land: an icon torn down in flight would reach for Main while it goes.
    void TearDown() override {
        StepUntil([] { return eng::GameObject::FindObjectsOfType<ItemDisplay>().empty(); }, 8);
    }

    /// Opens T through the popup manager, hands it to set, and lets its open animation finish.
    template <class T> T* Open(std::function<void(T*)> set = {}) {
        T* popup = Main::UI()->OpenPopup<T>(std::move(set));
        StepFor(0.6);
        return popup;
    }
    static std::string TextOf(const eng::Component* owner, std::string_view child) {
        const UI_Text* text = Utilities::FindChild<UI_Text>(owner, child);
        return text ? text->Text() : "<none>";
    }
    static bool ActiveChild(const eng::Component* owner, std::string_view child) {
        eng::GameObject* go = owner ? Utilities::FindChild(owner->GetGameObject(), child) : nullptr;
        return go && go->ActiveInHierarchy();
    }
    /// Writes a screenshot when QH_SHOTS names a folder (a look at the screen, not a check).
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QH_SHOTS")) h->Screenshot(std::string(dir) + "/" + name + ".png");
    }
    static void SetFlag(const std::string& key, bool value) { Prefs::Get<SimplePrefs>()->Set(key, value); }
};

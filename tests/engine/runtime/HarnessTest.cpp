/*
 * Tries the test harness itself on a small scene: a button on one canvas and a cover on another
 * that sorts above it. Tapping by object path must reach the button's click handler, or fail with
 * a reason when something covers it. The second test checks that UTC time moves only on request
 * and that a screenshot reaches the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Shared by all scenes built in this process, so the tapping test resets it before it counts.
int g_clicks = 0;

GameObject* MakeCanvas(const char* name, int order) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(order);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    root->AddComponent<GraphicRaycaster>();
    return root;
}

GameObject* MakeBox(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    go->AddComponent<Image>()->SetColor(Color::Hex(0x44aa66));
    return go;
}

void BuildScene(Scene&) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* button = MakeBox(canvas, "button_Ok", {0, 0}, {300, 120});
    // Static, so that the address given to the click listener stays valid after BuildScene
    // returns.
    static int token;
    button->AddComponent<Button>()->OnClick().Add(&token, [] { ++g_clicks; });
    GameObject* label = GameObject::Create("text_Label", button);
    label->AddComponent<RectTransform>()->SetSizeDelta({300, 120});
    label->AddComponent<Text>()->SetText("확인 OK");
    // Sorts above the button's canvas, 110 against 0, but starts clear of it: with centres 400
    // apart and heights of 300 and 120, there are 190 units between their edges.
    GameObject* popup = MakeCanvas("Popup", 110);
    MakeBox(popup, "Cover", {0, 400}, {600, 300});
}

} // namespace

TEST(HarnessTest, TapsByPathAndReportsCoverage) {
    SceneManager::Register("HarnessScene", BuildScene);
    Harness h;
    ASSERT_TRUE(h.LoadScene("HarnessScene"));
    h.Step(2);
    g_clicks = 0;
    ASSERT_TRUE(h.TapObject("Canvas/button_Ok").Ok());
    EXPECT_EQ(g_clicks, 1);
    // Move the cover over the button: the tap fails naming the covering object.
    h.Find("Popup/Cover")->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    h.Step();
    auto s = h.TapObject("Canvas/button_Ok");
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.ErrorText().find("covered by 'Popup/Cover'"), std::string::npos) << s.ErrorText();
    // The refused tap must not have clicked anything, so the count is still 1.
    EXPECT_EQ(g_clicks, 1);
    EXPECT_FALSE(h.TapObject("Canvas/missing").Ok());
}

TEST(HarnessTest, ClockIsFrozenAndScreenshotsAreWritten) {
    SceneManager::Register("HarnessScene", BuildScene);
    Harness h;
    ASSERT_TRUE(h.LoadScene("HarnessScene"));
    int64_t t0 = UtcClock::NowTicks();
    // Advancing the game by a second leaves the UTC clock untouched; only AdvanceUtc moves it, by
    // exactly the 60 seconds asked for.
    h.Advance(1.0);
    EXPECT_EQ(UtcClock::NowTicks(), t0);
    h.AdvanceUtc(60);
    EXPECT_EQ(UtcClock::NowTicks(), t0 + 60 * UtcClock::TICKS_PER_SECOND);
    std::string shot = h.DataDir() + "/shot.png";
    EXPECT_TRUE(h.Screenshot(shot));
    // The size check rules out a file that was created but left empty.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

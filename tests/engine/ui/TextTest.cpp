/*
 * Checks text layout and drawing with real fonts: character indexing, preferred size, automatic
 * sizing and per-character offsets. SetUp loads the fonts and hands them to UiSystem before
 * MakeText creates labels. Most checks read measurements from the Text, while the last one
 * attaches a headless renderer and counts bright pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        fonts = std::make_unique<FontLibrary>();
        // GTEST_SKIP returns from SetUp, so on a machine without the fonts the test body does not
        // run and canvas stays null.
        if (!fonts->OpenDefaults()) GTEST_SKIP() << "fonts-nanum is not installed";
        UiSystem::SetFonts(fonts.get());
        canvas = MakeCanvas("Canvas");
    }
    // UiSystem was given a raw pointer, so it is cleared here, before the fixture's destructor
    // frees the library.
    void TearDown() override { UiSystem::SetFonts(nullptr); }

    Text* MakeText(const std::string& s, Rect r, int size = 40) {
        GameObject* go = MakeRect("Label", canvas, r);
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(size);
        t->SetText(s);
        return t;
    }

    std::unique_ptr<FontLibrary> fonts;
    GameObject* canvas = nullptr;
};

} // namespace

TEST_F(TextTest, RichTagsAreNotCharactersAndBlanksAreInvisible) {
    Text* t = MakeText("a <color=#FF0000>b</color>c", {0, 0, 600, 100});
    // The tags take no index, leaving a, the space, b and c at 0 to 3.
    ASSERT_EQ(t->CharacterCount(), 4);
    EXPECT_TRUE(t->IsCharacterVisible(0));
    EXPECT_FALSE(t->IsCharacterVisible(1));
    EXPECT_TRUE(t->IsCharacterVisible(2));
    EXPECT_LT(t->CharacterPosition(0).x, t->CharacterPosition(2).x);
    EXPECT_LT(t->CharacterPosition(2).x, t->CharacterPosition(3).x);
    // An index past the end answers false.
    EXPECT_FALSE(t->IsCharacterVisible(9));
}

TEST_F(TextTest, PreferredSizeDrivesAFitterAndWrapGrowsHeight) {
    Text* t = MakeText("Hello world", {0, 0, 10, 10});
    auto* fitter = t->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    Vec2 oneLine = t->GetRectTransform()->Size();
    EXPECT_GT(oneLine.x, 100);
    EXPECT_NEAR(oneLine.y, t->PreferredHeight(), 1e-3f);

    // Wrapped at a narrow width, the preferred height holds two lines.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
    // With the horizontal fit off, the fitter leaves this width alone. It still sets the height,
    // so the one-line height given here is replaced by the wrapped one.
    t->GetRectTransform()->SetSizeDelta({oneLine.x * 0.6f, oneLine.y});
    Step();
    EXPECT_GT(t->GetRectTransform()->Size().y, oneLine.y * 1.5f);

    // Longer text: the fitter follows at the next layout phase.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    t->SetText("Hello wide world");
    Step();
    EXPECT_GT(t->GetRectTransform()->Size().x, oneLine.x);
}

TEST_F(TextTest, AutoSizeShrinksToFit) {
    Text* t = MakeText("A rather long line of text", {0, 0, 200, 60});
    // Without wrapping, a smaller font is the only way to fit the line into 200 pixels.
    t->SetWrap(false);
    t->SetAutoSize(true);
    t->SetAutoSizeRange(10, 60);
    int size = t->ResolvedFontSize();
    EXPECT_GE(size, 10);
    EXPECT_LT(size, 40);
    // The preferred width is measured at the resolved size; half a pixel of slack allows for
    // rounding.
    EXPECT_LE(t->PreferredWidth(), 200.5f);
}

TEST_F(TextTest, DrawsGlyphsInsideItsRectWithOffsets) {
    auto renderer = Renderer::CreateHeadless(400, 200);
    ASSERT_TRUE(renderer);
    UiSystem::SetRenderer(renderer.get());
    // MakeText parents labels to the canvas field, so the field must point to the replacement.
    GameObject::DestroyImmediate(canvas);
    canvas = MakeCanvas("Canvas");
    Text* t = MakeText("MMMM", {0, 100, 400, 100}, 60);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Rows count up from the bottom, as in UI coordinates, so the label at y 100 fills rows 100 to
    // 199.
    auto inkIn = [&](int y0, int y1) {
        PixelBuffer f = renderer->ReadPixels();
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 400; ++x)
                ink += f.At(x, y).r > 128 ? 1 : 0;
        return ink;
    };
    renderer->BeginFrame(Color::Black());
    Step();
    EXPECT_GT(inkIn(100, 200), 100);
    EXPECT_EQ(inkIn(0, 100), 0);
    // Offsets move characters when drawing (a text wave).
    for (int i = 0; i < t->CharacterCount(); ++i)
        t->SetCharacterOffset(i, {0, -100});
    renderer->BeginFrame(Color::Black());
    Step();
    EXPECT_GT(inkIn(0, 100), 100);
    // The renderer is local to this test and must be detached before it is destroyed. The checks
    // after attaching it use EXPECT, which does not return early, so this line is reached.
    UiSystem::SetRenderer(nullptr);
}

/*
 * Tests skeletons from parsing and posing to loading, playing and drawing them through components.
 * Pose tests build a Skeleton straight from the fixture's JSON; they move its track with Update or
 * SetTrackTime, call UpdatePose, and then read bones or slots. Component tests load the figure's
 * label first, step the engine or draw directly, and check track times, log messages or pixels.
 * The expected numbers are worked out from the key times and sizes in the fixture, so a change to
 * that figure changes them too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldRenderer.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng::test {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};

class SkeletonTest : public AnimFixture {
protected:
    /// A pose over the figure with sprites that exist for every name.
    static std::unique_ptr<Skeleton> Pose(std::string_view skin = "default") {
        // One blank sprite stands for every name, so pose tests need no atlas or loaded label.
        static auto sprite = std::make_shared<Sprite>();
        return std::make_unique<Skeleton>(Figure(), skin, [](std::string_view) { return sprite; });
    }
    static Vec2 BonePosition(const Skeleton& s, std::string_view bone) {
        const Affine2& w = s.BoneWorld(s.Data().FindBone(bone));
        return {w.tx, w.ty};
    }
    // Names what a slot shows. It reads the sprite name in the attachment's data, because the
    // sprites themselves are all the same object here.
    static std::string_view Shown(const Skeleton& s, std::string_view slot) {
        const Skeleton::Attachment* a = s.SlotAttachment(s.Data().FindSlot(slot));
        return a ? a->data->sprite : std::string_view("(none)");
    }
};

struct PoseCase {
    const char* what;
    const char* animation;
    bool loop;
    float time;
    const char* bone;
    Vec2 position;
    float rotation;
    Vec2 scale;
};

TEST_F(SkeletonTest, BoneTransformsAtATime) {
    // The hand hangs 40 below the arm, so at 45 degrees it is 40 * sqrt(0.5) = 28.28 to the right
    // of the shoulder and as far below it: (48.28, -28.28).
    const float h = 40 * std::sqrt(0.5f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125. The body's scale runs from (1, 1) to (2, 0.5),
    // so it is (1.15625, 0.921875) at that point.
    const float s = 0.15625f; // smoothstep(0.25)
    // A curve named on a key shapes the stretch from it to the next key. "raise" has no duration,
    // so its last key at 1 s ends it: looping, 1.25 s plays as 0.25 s, a quarter of 90 degrees. In
    // the last row the root is at 10 and the arm's offset of 20 is doubled by its parent, which
    // gives 50.
    const PoseCase cases[] = {
        {"linear key halfway", "raise", false, 0.5f, "hand", {20 + h, -h}, 45, {1, 1}},
        {"a non-looping animation holds its last pose", "raise", false, 3, "hand", {60, 0}, 90, {1, 1}},
        {"a looping one wraps", "raise", true, 1.25f, "arm", {20, 0}, 22.5f, {1, 1}},
        {"the loop's end is its start", "raise", true, 1, "arm", {20, 0}, 0, {1, 1}},
        {"linear up to a stepped key", "walk", false, 0.5f, "root", {5, 0}, 0, {1, 1}},
        {"a stepped key holds until the next", "walk", false, 1.5f, "root", {10, 0}, 0, {1, 1}},
        {"and jumps at it", "walk", false, 2, "root", {30, 0}, 0, {1, 1}},
        {"a smooth key eases", "walk", false, 0.25f, "body", {2.5f, 0}, 0, {1 + s, 1 - 0.5f * s}},
        {"children follow their parent's scale", "walk", false, 1, "arm", {10 + 40, 0}, 0, {2, 0.5f}},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto pose = Pose();
        ASSERT_TRUE(pose->SetAnimation(c.animation, c.loop));
        // Update moves the track and UpdatePose turns its time into bone transforms, so BoneWorld
        // is read after both.
        pose->Update(c.time);
        pose->UpdatePose();
        const Affine2& w = pose->BoneWorld(pose->Data().FindBone(c.bone));
        EXPECT_NEAR(w.tx, c.position.x, 1e-3f);
        EXPECT_NEAR(w.ty, c.position.y, 1e-3f);
        EXPECT_NEAR(w.Rotation(), c.rotation, 1e-3f);
        EXPECT_NEAR(w.ScaleX(), c.scale.x, 1e-4f);
        EXPECT_NEAR(w.ScaleY(), c.scale.y, 1e-4f);
    }
}

TEST_F(SkeletonTest, TheTrackMovesOnFrameByFrameAndClearingGoesBackToTheBindPose) {
    auto pose = Pose();
    ASSERT_TRUE(pose->SetAnimation("raise", false));
    // 30 frames of 1/60 s reach 0.5 s, half of the 90 degree turn; the wider tolerance allows for
    // the rounding of 30 additions.
    for (int i = 0; i < 30; ++i)
        pose->Update(1.0f / 60);
    pose->UpdatePose();
    EXPECT_NEAR(pose->BoneWorld(pose->Data().FindBone("arm")).Rotation(), 45, 1e-2f);
    pose->SetAnimation("walk", true); // replaces what plays, from its start
    EXPECT_EQ(pose->TrackTime(), 0);
    pose->ClearTracks();
    pose->UpdatePose();
    EXPECT_EQ(pose->CurrentAnimation(), nullptr);
    EXPECT_EQ(BonePosition(*pose, "hand"), (Vec2{20, -40}));
}

TEST_F(SkeletonTest, SlotKeysSwapAttachments) {
    // Attachment keys hold until the next key, without blending: 0.2 s is before the first key and
    // shows the slot's empty bind pose, 0.7 s still shows the star, and the null key at 1.5 s
    // empties the slot.
    const std::pair<float, const char*> cases[] = {
        {0.2f, "(none)"}, {0.5f, "green"}, {0.7f, "green"}, {1.2f, "red"}, {1.7f, "(none)"}};
    auto pose = Pose();
    ASSERT_TRUE(pose->SetAnimation("badges", false));
    for (const auto& [time, sprite] : cases) {
        pose->SetTrackTime(time);
        pose->UpdatePose();
        EXPECT_EQ(Shown(*pose, "badge"), sprite) << "at " << time;
    }
    pose->ClearTracks();
    pose->UpdatePose();
    EXPECT_EQ(Shown(*pose, "badge"), "(none)") << "the bind pose shows the slot's own attachment";
}

TEST_F(SkeletonTest, ASkinReplacesItsAttachmentsAndTheDefaultSkinFillsIn) {
    // The "green" skin has just a body, so the arm has to come from "default".
    auto green = Pose("green");
    EXPECT_EQ(green->SkinName(), "green");
    EXPECT_EQ(Shown(*green, "body"), "green");
    EXPECT_EQ(Shown(*green, "arm"), "blue") << "from the default skin";

    LogCapture logs;
    auto unknown = Pose("purple");
    EXPECT_TRUE(logs.Contains("has no skin 'purple'"));
    EXPECT_EQ(unknown->SkinName(), "default");
    EXPECT_EQ(Shown(*unknown, "body"), "red");
}

TEST_F(SkeletonTest, NamesAreExact) {
    auto pose = Pose();
    for (const char* name : {"raise", "walk", "badges"})
        EXPECT_TRUE(pose->HasAnimation(name)) << name;
    // Wrong case, a trailing space and an empty name all miss; SetAnimation then returns false.
    for (const char* name : {"Raise", "raise ", "", "run"}) {
        EXPECT_FALSE(pose->HasAnimation(name)) << name;
        EXPECT_FALSE(pose->SetAnimation(name, true)) << name;
    }
}

// Malformed documents are refused with a message saying what is wrong where.
TEST_F(SkeletonTest, ParseFaults) {
    // Each document is well-formed JSON with a fault for SkeletonData to name. Parents must come
    // earlier in the list, so 'b' may not refer to 'c' behind it, although 'c' exists. A rotate
    // key takes one value after its time and a translate key two, which makes [0, 1] too short for
    // translate.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "missing \"bones\""},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}, {"name": "c", "parent": "a"}]})",
         "parent 'c' is not an earlier bone"},
        {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "bone 'a' is listed twice"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "slot 's': no bone 'b'"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})", "no slot 's'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"y": 3}}}}})",
         "needs a \"sprite\""},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"b": {"rotate": [[0, 1]]}}}}})",
         "no bone 'b'"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"spin": [[0, 1]]}}}}})",
         "unknown channel 'spin'"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [[0, 1, "bouncy"]]}}}}})",
         "unknown curve 'bouncy'"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"translate": [[0, 1]]}}}}})",
         "needs 2 values after its time"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [[-1, 1]]}}}}})",
         "negative key time"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": -2}}})", "negative duration"},
        {R"({"bones": [{"name": "a", "x": "left"}]})", "expected a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "animations": {"m": {"slots": {"s": [[0, 3]]}}}})",
         "a key is [time, \"attachment\" or null]"},
    };
    for (const auto& [doc, message] : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(Json::parse(doc), "Bad", error), nullptr) << doc;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST_F(SkeletonTest, TheCatalogueLoadsSkeletonsByLabelAndFailsTheLabelOnABadOne) {
    LoadFigureLabel();
    auto data = Assets::Get<const SkeletonData>(AssetKind::Skeleton, "Figure");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name(), "Figure");
    Assets::ReleaseLabel("base");
    EXPECT_EQ(Assets::Get<const SkeletonData>(AssetKind::Skeleton, "Figure"), nullptr);

    Ship("skeletons/Broken.json", R"({"bones": []})");
    Ship("catalogue.json",
         R"({"labels": {"Meta": [{"kind": "skeleton", "file": "skeletons/Broken.json"}]}})");
    Assets::Reset();
    // Installed again after the reset and, as in the fixture, before the catalogue is read.
    AnimSystem::Install();
    Assets::Initialize();
    LogCapture logs;
    auto op = Assets::LoadLabel("Meta");
    Step(3);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_NE(op->FailureText().find("\"bones\" must be a non-empty list"), std::string::npos)
        << op->FailureText();
}

TEST_F(SkeletonTest, AFigureAdvancesInScaledTimeTimesItsOwnScale) {
    LoadFigureLabel();
    auto* figure = GameObject::Create("Figure")->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonDataKey("Figure");
    figure->Initialize();
    ASSERT_TRUE(figure->SetAnimation("walk", true));
    // At 60 frames a second 30 steps are 0.5 s. Doubled speed adds 1 s and makes 1.5; the stopped
    // game adds nothing; the last 30 steps reach 2.5, which wraps to 0.5 in the 2 s animation.
    Step(30);
    EXPECT_NEAR(figure->TrackTime(), 0.5f, 1e-3f);
    figure->SetTimeScale(2);
    Step(30);
    EXPECT_NEAR(figure->TrackTime(), 1.5f, 1e-3f);
    Time::SetTimeScale(0);
    Step(30);
    Time::SetTimeScale(1);
    EXPECT_NEAR(figure->TrackTime(), 1.5f, 1e-3f) << "stands still while the game's time does";
    Step(30);
    EXPECT_NEAR(figure->TrackTime(), 0.5f, 1e-3f) << "looped past its 2 s end";
}

TEST_F(SkeletonTest, MissingDataOrAnimationIsLoggedAndDrawsNothingOrKeepsPlaying) {
    LoadFigureLabel();
    LogCapture logs;
    auto* lost = GameObject::Create("Lost")->AddComponent<SkeletonAnimation>();
    lost->SetSkeletonDataKey("Nowhere");
    lost->Initialize();
    EXPECT_TRUE(logs.Contains("skeleton data 'Nowhere' is not loaded"));
    EXPECT_EQ(lost->GetSkeleton(), nullptr);
    EXPECT_FALSE(lost->HasAnimation("raise"));
    EXPECT_FALSE(lost->SetAnimation("raise", true));
    EXPECT_TRUE(logs.Contains("'Lost': no skeleton to play 'raise' on"));
    EXPECT_TRUE(WorldRenderer::Collect(OrthoCamera{}).empty());

    auto* figure = GameObject::Create("Figure")->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonDataKey("Figure");
    figure->Initialize();
    ASSERT_TRUE(figure->SetAnimation("raise", true));
    Step(6);
    // A failed SetAnimation leaves the track alone: six frames after the start it still reads 6 /
    // 60 = 0.1 s.
    EXPECT_FALSE(figure->SetAnimation("FC_Shork", false));
    EXPECT_TRUE(logs.Contains("'Figure': animation 'FC_Shork' not found in 'Figure'"));
    EXPECT_EQ(figure->CurrentAnimationName(), "raise");
    EXPECT_NEAR(figure->TrackTime(), 0.1f, 1e-3f) << "the running animation was not restarted";
}

TEST_F(SkeletonTest, TheWorldFigureDrawsAtItsTransformInSortingOrder) {
    LoadFigureLabel();
    OrthoCamera camera;
    // The size is half the view's height, so 200 pixels show 200 units: one pixel per unit with
    // the world's origin at (100, 100). The figure at x -50 has its body at pixel (50, 100) and
    // its shoulder at (70, 100).
    camera.orthographicSize = 100;
    camera.viewportSize = {200, 200};
    GameObject* go = GameObject::Create("Figure");
    go->GetTransform().SetLocalPosition({-50, 0, 0});
    auto* figure = go->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonDataKey("Figure");
    figure->Initialize();
    // Draws without stepping the engine, so the track time stays exactly where the test put it.
    auto draw = [&] {
        renderer->BeginFrame(Color::Black());
        WorldRenderer::Draw(*renderer, camera);
        return renderer->ReadPixels();
    };
    PixelBuffer bind = draw();
    EXPECT_EQ(bind.At(50, 100), RED) << "the body on the object's position";
    EXPECT_EQ(bind.At(70, 70), BLUE) << "the arm hangs from its shoulder";
    EXPECT_NE(bind.At(100, 100), BLUE);

    figure->SetAnimation("raise", false);
    figure->SetTrackTime(1);
    PixelBuffer raised = draw();
    EXPECT_EQ(raised.At(100, 100), BLUE) << "turned 90 degrees it points to the right";
    EXPECT_NE(raised.At(70, 70), BLUE);

    // A sprite in front by its sorting order covers the figure; behind it, the figure covers the sprite.
    auto tile = std::make_shared<Sprite>(*Assets::FindSprite("green"));
    GameObject* cover = GameObject::Create("Cover");
    cover->GetTransform().SetLocalPosition({-50, 0, 0});
    auto* sprite = cover->AddComponent<SpriteRenderer>();
    sprite->SetSprite(tile);
    sprite->SetSortingOrder(1);
    EXPECT_EQ(draw().At(50, 100), GREEN);
    figure->SetSortingOrder(2);
    EXPECT_EQ(draw().At(50, 100), RED);
}

TEST_F(SkeletonTest, TheCanvasFigureDrawsInHierarchyOrderAtItsPivot) {
    LoadFigureLabel();
    // The fixture does not install the UI; the screen gets the renderer's size so that points and
    // pixels agree.
    UiSystem::Install(*engine);
    UiSystem::SetScreenSize({200, 200});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto child = [&](const char* name, Vec2 at, Vec2 size) {
        GameObject* go = GameObject::Create(name, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return go;
    };
    // Siblings draw in creation order here. The image spans 40 to 60 by 90 to 110 and the body
    // just 45 to 55 by 95 to 105, so (58, 108) still shows green.
    child("Under", {50, 100}, {20, 20})->AddComponent<Image>()->SetColor(Color::Hex(0x00ff00));
    auto* figure = child("Figure", {50, 100}, {10, 10})->AddComponent<SkeletonGraphic>();
    figure->SetScale(0.01f); // one skeleton unit per pixel at the figure's ppu 1
    figure->SetSkeletonDataKey("Figure");
    figure->Initialize();
    // Covers 65 to 85 by 50 to 70, the lower end of the arm, and leaves the arm visible at (70,
    // 80).
    GameObject* over = child("Over", {75, 60}, {20, 20});
    over->AddComponent<Image>()->SetColor(Color::White());
    // No frame is stepped, so the layout has to be brought up to date by hand before drawing.
    UiSystem::UpdateCanvasGeometry();

    renderer->BeginFrame(Color::Black());
    UiSystem::DrawCanvases(*renderer);
    PixelBuffer frame = renderer->ReadPixels();
    EXPECT_EQ(frame.At(50, 100), RED) << "over the image before it";
    EXPECT_EQ(frame.At(58, 108), GREEN) << "the image shows around the body";
    EXPECT_EQ(frame.At(70, 80), BLUE) << "the arm";
    EXPECT_EQ(frame.At(70, 60), (Rgba8{255, 255, 255, 255})) << "under the image after it";
}

} // namespace
} // namespace eng::test

// Screenshots of the generated characters: the whole cast, film strips of single animations (one figure per
// moment) and real playback over several frames. $QH_SCREENSHOT_DIR keeps the PNGs; otherwise they go to the
// test's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelBuffer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

namespace eng::test {
namespace {

// Ink counts pixels by how far they are from this colour, so the backdrop image and the
// measurement must share it.
constexpr Color BACKDROP = Color::Hex(0xEAF4FF);

// Each test gets its own harness, the label "base" loaded from the catalogue, and a canvas with a
// full-screen backdrop. Tests add figures with Place, take a frame with Shot and may measure it
// with Ink.
class CharacterShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty scene is enough, since the tests build their objects in code; it is registered
        // before LoadScene asks for it by name.
        SceneManager::Register("CharacterShots", [](Scene&) {});
        h = std::make_unique<Harness>();
        ASSERT_TRUE(h->LoadScene("CharacterShots"));
        Assets::Initialize();
        auto op = Assets::LoadLabel("base");
        // Loading runs over frames, so the harness is stepped until the operation is done; Place
        // needs the skeleton data after that.
        ASSERT_TRUE(h->StepUntil([&] { return op->IsDone(); }));
        ASSERT_TRUE(op->Succeeded()) << op->FailureText();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* back = GameObject::Create("Backdrop", canvas);
        auto* rt = back->AddComponent<RectTransform>();
        // Stretched over the whole canvas and created before the figures, it draws behind them, as
        // siblings draw in hierarchy order.
        rt->SetAnchors({0, 0}, {1, 1});
        back->AddComponent<Image>()->SetColor(BACKDROP);
    }
    void TearDown() override { h.reset(); }

    /// A figure standing at a screen point (its feet), at a time of an animation.
    SkeletonGraphic* Place(const std::string& data, const std::string& skin, const std::string& animation,
                           Vec2 feet, float time, float scale = 1) {
        GameObject* go = GameObject::Create(data + "_" + skin + "_" + animation, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit in the canvas's bottom left corner, so the anchored position counts
        // from there.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({10, 10});
        rt->SetAnchoredPosition(feet);
        auto* figure = go->AddComponent<SkeletonGraphic>();
        figure->SetScale(scale);
        figure->SetSkeletonDataKey(data);
        figure->SetInitialSkin(skin);
        figure->Initialize();
        EXPECT_NE(figure->GetSkeleton(), nullptr) << data;
        // An empty name leaves the figure in its bind pose. The time is set after SetAnimation,
        // which starts the track at 0.
        if (!animation.empty()) {
            EXPECT_TRUE(figure->SetAnimation(animation, true)) << data << " " << animation;
            figure->SetTrackTime(time);
        }
        return figure;
    }

    // Saves a PNG and returns its path. Taking it runs one frame, so playing figures move on by
    // 1/60 s, which the playback test counts in.
    std::string Shot(const std::string& name) {
        const char* dir = std::getenv("QH_SCREENSHOT_DIR");
        std::string folder = dir ? dir : h->DataDir();
        std::filesystem::create_directories(folder);
        std::string path = folder + "/" + name;
        EXPECT_TRUE(h->Screenshot(path));
        return path;
    }

    /// Pixels that differ from the backdrop inside a screen rectangle.
    static int Ink(const PixelBuffer& frame, Rect r) {
        int ink = 0;
        Rgba8 bg{uint8_t(BACKDROP.r * 255 + 0.5f), uint8_t(BACKDROP.g * 255 + 0.5f),
                 uint8_t(BACKDROP.b * 255 + 0.5f), 255};
        // Every second pixel in both directions is sampled, so the count is about a quarter of the
        // area: a 260x320 cell gives at most 130 * 160 = 20800.
        for (int y = int(r.y); y < int(r.YMax()); y += 2)
            for (int x = int(r.x); x < int(r.XMax()); x += 2) {
                Rgba8 p = frame.At(x, y);
                // The three channel differences are added up; a sum of 24 or less still counts as
                // backdrop, which leaves room for small colour differences.
                ink += (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b)) > 24 ? 1 : 0;
            }
        return ink;
    }

    std::unique_ptr<Harness> h;
    GameObject* canvas = nullptr;
};

struct CastMember {
    const char* data;
    const char* skin;
};

// Twelve entries make three rows of four in the test below; the index decides cell and pose, so a
// new entry in the middle shifts those after it.
const CastMember CAST[] = {
    {"Cha_P1_SkeletonData", "default"}, {"Cha_P2_SkeletonData", "default"},
    {"Cha_P3_SkeletonData", "default"}, {"Cha_H_SkeletonData", "mayor"},
    {"Cha_C_SkeletonData", "baker"},    {"Cha_C_SkeletonData", "fisher"},
    {"Cha_C_SkeletonData", "gardener"}, {"Cha_C_SkeletonData", "sailor"},
    {"Cha_C_SkeletonData", "painter"},  {"Cha_C_SkeletonData", "grandma"},
    {"Cha_A_SkeletonData", "cat"},      {"Cha_A_SkeletonData", "gull"},
};

TEST_F(CharacterShotsTest, TheCastStandsInTheBindPoseAndIdles) {
    for (size_t i = 0; i < std::size(CAST); ++i) {
        // i / 4 is a whole-number row and i % 4 the column: entry 5 stands at (410, 1080). Odd
        // entries idle, even ones keep the bind pose.
        Vec2 feet{150 + 260 * float(i % 4), 1500 - 420 * float(i / 4)};
        Place(CAST[i].data, CAST[i].skin, i % 2 ? "A_Idle01" : "", feet, 0.6f, 1.2f);
    }
    Place("UI_Pointer_SkeletonData", "default", "idle", {540, 200}, 0);
    h->Step();
    std::string path = Shot("skeleton_cast.png");
    PixelBuffer frame = PixelBuffer::LoadPng(path);
    for (size_t i = 0; i < std::size(CAST); ++i) {
        // The cell is centred on the feet and reaches 320 up from them: entry 5 gets x 280 to 540
        // and y 1080 to 1400. The limit of 2000 is about a tenth of its samples.
        Rect cell{20 + 260 * float(i % 4), 1500 - 420 * float(i / 4), 260, 320};
        EXPECT_GT(Ink(frame, cell), 2000) << CAST[i].skin << " is drawn";
    }
}

// One figure per moment of an animation, left to right, for a few animations.
TEST_F(CharacterShotsTest, FilmStripsOfTheAnimations) {
    struct Strip {
        const char* data;
        const char* skin;
        std::vector<const char*> animations;
    };
    const Strip strips[] = {
        {"Cha_P1_SkeletonData", "default", {"B_Happy", "C_Walk", "B_Shock", "B_Think"}},
        {"Cha_C_SkeletonData", "baker", {"B_What", "C_Jump", "B_Write", "FE_Angry"}},
        {"UI_Pointer_SkeletonData", "default", {"touch1", "touch2", "guide", "idle"}},
    };
    for (const Strip& strip : strips) {
        std::vector<SkeletonGraphic*> placed;
        // Each row is one animation, its five columns at 0, 0.2, 0.4, 0.6 and 0.8 s.
        for (size_t row = 0; row < strip.animations.size(); ++row)
            for (int col = 0; col < 5; ++col)
                placed.push_back(Place(strip.data, strip.skin, strip.animations[row],
                                       {120 + 210 * float(col), 1480 - 430 * float(row)}, 0.2f * float(col)));
        for (SkeletonGraphic* f : placed)
            f->SetTimeScale(0); // hold each moment while the frame is taken
        h->Step();
        Shot(std::string("skeleton_strip_") + strip.data + "_" + strip.skin + ".png");
        // Removed, followed by a frame, before the next strip uses the same positions.
        for (SkeletonGraphic* f : placed)
            GameObject::Destroy(f->GetGameObject());
        h->Step();
    }
}

// The same figure played for real, a screenshot every 0.15 s.
TEST_F(CharacterShotsTest, PlaybackOverSeveralFrames) {
    SkeletonGraphic* tamsel = Place("Cha_P1_SkeletonData", "default", "B_Happy", {340, 700}, 0, 2.5f);
    SkeletonGraphic* cat = Place("Cha_A_SkeletonData", "cat", "C_Run", {800, 700}, 0, 2.5f);
    std::vector<int> inkAtHead;
    // Each round is one frame for the shot plus nine for 0.15 s, so five rounds make 50 frames, or
    // 50 / 60 s.
    for (int i = 0; i < 5; ++i) {
        std::string path = Shot("skeleton_play_" + std::to_string(i) + ".png");
        inkAtHead.push_back(Ink(PixelBuffer::LoadPng(path), {200, 1150, 280, 200}));
        h->Advance(0.15);
    }
    EXPECT_NEAR(tamsel->TrackTime(), 50.0f / 60, 1e-3f) << "five shots of one frame and 0.15 s each";
    EXPECT_GT(cat->TrackTime(), 0) << "both play";
    // The hops move the head in and out of the band above the standing pose.
    EXPECT_NE(*std::min_element(inkAtHead.begin(), inkAtHead.end()),
              *std::max_element(inkAtHead.begin(), inkAtHead.end()));
}

// World figures under a timeline: the fox walks in from the left while the baker waits, then both cheer.
TEST_F(CharacterShotsTest, ATimelineMovesWorldFiguresInFrontOfTheCamera) {
    canvas->SetActive(false);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(Camera::MAIN_TAG);
    cam->GetTransform().SetLocalPosition({0, 2, -10});
    // Half the height of the view, so at y 2 the camera shows y from -2 to 6.
    cam->AddComponent<Camera>()->SetOrthographicSize(4);
    GameObject* stage = GameObject::Create("Characters");
    auto* player = stage->AddComponent<TimelinePlayer>();
    auto figure = [&](const char* name, const char* data, const char* skin, float x) {
        GameObject* go = GameObject::Create(name, stage);
        go->GetTransform().SetLocalPosition({x, 0, 0});
        auto* f = go->AddComponent<SkeletonAnimation>();
        f->SetSkeletonDataKey(data);
        f->SetInitialSkin(skin);
        f->Initialize();
        f->SetAnimation("A_Idle01", true);
        return f;
    };
    SkeletonAnimation* fox = figure("ch_Tamsel", "Cha_P1_SkeletonData", "default", -2.2f);
    SkeletonAnimation* baker = figure("ch_Baker", "Cha_C_SkeletonData", "baker", 0.7f);
    std::string error;
    auto timeline = TimelineAsset::Parse(Json::parse(R"({"duration": 3, "tracks": [
        {"path": "ch_Tamsel", "position": [[0, -2.2, 0, "linear"], [2, -0.6, 0]],
         "clips": [[0, "C_Walk", true], [2, "B_Happy", true]]},
        {"path": "ch_Baker", "clips": [[0, "A_Idle02", true], [2, "B_Clear", true]]}]})"),
                                         "Walk", error);
    ASSERT_NE(timeline, nullptr) << error;
    player->SetAsset(timeline);
    player->SetWrapMode(TimelinePlayer::WrapMode::Hold);
    player->Play();
    // Four rounds of one frame and 0.7 s come to about 2.87 s, past the clip change at 2 s and
    // short of the 3 s duration, so the final clips are playing and the fox rests on its last
    // position key.
    for (int i = 0; i < 4; ++i) {
        Shot("skeleton_world_" + std::to_string(i) + ".png");
        h->Advance(0.7);
    }
    EXPECT_EQ(fox->CurrentAnimationName(), "B_Happy");
    EXPECT_EQ(baker->CurrentAnimationName(), "B_Clear");
    EXPECT_NEAR(fox->GetTransform().LocalPosition().x, -0.6f, 1e-4f);
}

} // namespace
} // namespace eng::test

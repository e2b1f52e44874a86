/*
 * Checks what the world renderer collects, in which order it draws, and where sprites and cameras
 * place things. Most tests create sprite renderers through Add and compare the names from
 * DrawOrder with the expected back to front list. The last one draws a real frame and reads
 * pixels. Sorting layers and screen size are static state, so changes to them must be undone.
 */
#include "tests/engine/assets/AssetsFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/world/Camera.h"
#include "engine/world/SortingGroup.h"
#include "engine/world/SortingLayers.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldRenderer.h"

namespace eng::test {
namespace {

class WorldRendererTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        StartEngine();
        // One sprite shared by all renderers of a test, 100 x 50 pixels at 100 per unit and so 1 x
        // 0.5 units. A test that edits it changes every renderer using it.
        sprite = std::make_shared<Sprite>();
        sprite->name = "tile";
        sprite->rect = {0, 0, 100, 50};
        sprite->pivot = {0.5f, 0.5f};
        sprite->pixelsPerUnit = 100;
    }
    void TearDown() override {
        // The layers would otherwise carry over into the tests that run next.
        SortingLayers::Set({});
        AssetsFixture::TearDown();
    }

    SpriteRenderer* Add(const std::string& name, int order = 0, float z = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetLocalPosition({0, 0, z});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(order);
        return r;
    }
    std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        // The cast holds only because these tests put nothing but sprite renderers into the scene.
        for (const auto& item : WorldRenderer::Collect(camera))
            names.push_back(static_cast<const SpriteRenderer*>(item.drawable)->GetGameObject()->GetName());
        return names;
    }

    std::shared_ptr<Sprite> sprite;
    OrthoCamera camera;
};

TEST_F(WorldRendererTest, SortsByLayerOrderDistanceThenCreation) {
    SortingLayers::Set({"Back", "Default", "Front"});
    Add("first"); // same key as "second": creation order decides
    Add("second");
    Add("far", 0, 5);   // farther from the camera draws first
    Add("near", 0, -5); // nearer draws later
    Add("high", 3);
    Add("low", -3);
    Add("front", -10)->SetSortingLayer("Front");
    Add("back", 10)->SetSortingLayer("Back");
    Add("unknownLayer", 4)->SetSortingLayer("Nowhere"); // sorts as Default
    // The layer outranks the order: "back" comes first despite its order of 10 and "front" last
    // despite -10. Distance matters only among the four renderers of order 0.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"back", "low", "far", "first", "second", "near", "high",
                                                     "unknownLayer", "front"}));
}

TEST_F(WorldRendererTest, ASortingGroupSortsItsSubtreeAsOneUnit) {
    GameObject* group = GameObject::Create("Group");
    group->AddComponent<SortingGroup>()->SetSortingOrder(5);
    Add("g_top", 100, 0, group);
    Add("g_bottom", -100, 0, group);
    Add("outside_4", 4);
    Add("outside_6", 6);
    GameObject* inner = GameObject::Create("Inner", group);
    inner->AddComponent<SortingGroup>()->SetSortingOrder(0);
    Add("inner_high", 1000, 0, inner);
    // The group stands at 5, between the outside renderers 4 and 6. Inside it the orders -100, 0
    // and 100 apply, and the 1000 of "inner_high" counts only within the inner group.
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"outside_4", "g_bottom", "inner_high", "g_top", "outside_6"}));

    // A disabled group no longer groups.
    group->GetComponent<SortingGroup>()->SetEnabled(false);
    // The former members now compete directly with the outside ones: -100, 0, 4, 6, 100. The inner
    // group is still enabled and takes part with its own 0.
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"g_bottom", "inner_high", "outside_4", "outside_6", "g_top"}));
}

TEST_F(WorldRendererTest, OnlyActiveEnabledRenderersWithASpriteDraw) {
    Add("shown");
    Add("disabled")->SetEnabled(false);
    Add("noSprite")->SetSprite(nullptr);
    Add("inactive")->GetGameObject()->SetActive(false);
    GameObject* destroyed = Add("destroyed")->GetGameObject();
    GameObject::Destroy(destroyed);
    // Destroy is deferred, so a step has to pass before the object is gone; the other three drop
    // out without one.
    Step();
    EXPECT_EQ(DrawOrder(), std::vector<std::string>{"shown"});
}

TEST_F(WorldRendererTest, BoundsAreTheWorldRectOfTheDrawnSprite) {
    SpriteRenderer* r = Add("r");
    r->GetTransform().SetLocalPosition({2, 3, 0});
    // The pivot is the centre, so the corner is (2 - 0.5, 3 - 0.25).
    EXPECT_EQ(r->Bounds(), Rect(1.5f, 2.75f, 1, 0.5f));
    r->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(r->Bounds(), Rect(1, 2.5f, 2, 1));
    sprite->pivot = {0, 0};
    r->SetFlipX(true); // mirrors about the pivot
    // With the pivot in its corner the flipped sprite extends left from x = 2 to 0. The pivot was
    // changed directly on the sprite, so the bounds have to be worked out when they are read.
    EXPECT_EQ(r->Bounds(), Rect(0, 3, 2, 1));
    r->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Rect rotated = r->Bounds();
    // The quarter turn swaps the 2 x 1 size, as the bounds stay aligned to the axes.
    EXPECT_NEAR(rotated.w, 1, 1e-5);
    EXPECT_NEAR(rotated.h, 2, 1e-5);
    r->SetSprite(nullptr);
    // Without a sprite the bounds shrink to an empty rect at the object's position.
    EXPECT_EQ(r->Bounds(), Rect(2, 3, 0, 0));
}

TEST_F(WorldRendererTest, CamerasFollowTheirObjectAndTheMainOneIsTagged) {
    GameObject* a = GameObject::Create("A");
    auto* camA = a->AddComponent<Camera>();
    camA->SetDepth(2);
    GameObject* b = GameObject::Create("B");
    b->SetTag(Camera::MAIN_TAG);
    auto* camB = b->AddComponent<Camera>();
    camB->SetOrthographicSize(10);
    EXPECT_EQ(Camera::Main(), camB);
    // Sorted by depth and not by creation: A was made first, but its depth of 2 puts it last.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camB, camA}));

    Camera::SetScreenSize({100, 200});
    b->GetTransform().SetPosition({1, 1, -10});
    EXPECT_EQ(camB->Ortho().position, Vec3(1, 1, -10));
    // The view is 20 units high on 200 pixels, so 10 pixels per unit, and the camera's own x and y
    // land in the screen centre. The third value is the distance from the camera: 0 - (-10) = 10.
    EXPECT_EQ(camB->WorldToScreenPoint({1, 1, 0}), Vec3(50, 100, 10));
    EXPECT_EQ(camB->ScreenToWorldPoint({60, 100, 10}), Vec3(2, 1, 0));
    Camera::SetScreenSize({1080, 1920});

    b->SetActive(false);
    // Main does not fall back to the camera that is left, because that one lacks the tag.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{camA});
}

TEST_F(WorldRendererTest, DrawPutsTheSpriteWhereTheCameraSeesIt) {
    PixelBuffer red(4, 4);
    red.FillRect(0, 0, 4, 4, {255, 0, 0, 255});
    sprite->texture = renderer->CreateTexture(red);
    sprite->rect = {0, 0, 4, 4};
    sprite->pixelsPerUnit = 4; // one world unit
    SpriteRenderer* r = Add("r");
    r->GetTransform().SetLocalPosition({1, 0, 0});
    OrthoCamera cam;
    cam.orthographicSize = 4; // 64 px tall view: 8 px per unit
    cam.viewportSize = {64, 64};
    renderer->BeginFrame(Color::Black());
    WorldRenderer::Draw(*renderer, cam);
    PixelBuffer frame = renderer->ReadPixels();
    // The sprite is one unit wide and covers columns 36 to 44.
    EXPECT_EQ(frame.At(40, 32), (Rgba8{255, 0, 0, 255})); // centre at x = 32 + 8
    EXPECT_EQ(frame.At(30, 32), (Rgba8{0, 0, 0, 255}));   // left edge at x = 36
}

} // namespace
} // namespace eng::test

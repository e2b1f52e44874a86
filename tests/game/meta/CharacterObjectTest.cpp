/*
 * Checks that the rows of the character table lead to loaded skeleton data and that a
 * CharacterObject shows and plays the right figure. The fixture boots the game and waits for the
 * resources, because skeletons and sprites are fetched by name. One test walks the data; the
 * others drive a view through Character or PlayAnimation and read the outcome from the
 * SkeletonGraphic kept in `figure`. Unusable names are reported in the log, so a test clears the
 * log just before the step it watches.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/CharacterAnimState.h"
#include "data/CharacterDataSO.h"
#include "data/CharacterProperty.h"
#include "data/DataManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ResourceManager.h"
#include "meta/Character.h"
#include "meta/CharacterObject.h"
#include "tests/game/frame/managers/MainFixture.h"

namespace {

class CharacterObjectTest : public MainFixture {
protected:
    void SetUp() override {
        Boot();
        // The wait is bounded, and a fatal failure in SetUp keeps gtest from running the test
        // body, so no test reads resources that are not loaded.
        ASSERT_TRUE(h->StepUntil([] { return Main::Resource()->IsInitialized(); }, 120));
    }

    /// A view whose figure sits on a child, as in the cutscene cells.
    CharacterObject* MakeView() {
        // The view is added before its child exists, and nothing here hands the figure over to it.
        // `figure` refers to the child of the latest view made.
        eng::GameObject* go = eng::GameObject::Create("View");
        auto* view = go->AddComponent<CharacterObject>();
        figure = eng::GameObject::Create("skeleton_Ch", go)->AddComponent<eng::SkeletonGraphic>();
        return view;
    }

    std::shared_ptr<const eng::SkeletonData> Data(const std::string& name) {
        return Main::Resource()->Get<const eng::SkeletonData>(name);
    }

    eng::SkeletonGraphic* figure = nullptr;
};

// Every row of the character table finds its skeleton, its skin and every animation state by name, and every
// attachment's sprite is in the loaded atlases.
TEST_F(CharacterObjectTest, EveryCharacterHasItsSkeletonSkinAndAnimations) {
    const CharacterDataSO* table = Main::Data()->CharacterDataSo();
    ASSERT_NE(table, nullptr);
    // The count guards the loop itself: with an empty table no check inside would run and the test
    // would pass. Adding a character means raising the expected 12.
    int rows = 0;
    for (const auto& [type, characters] : table->GetAllCharactersByType())
        for (const CharacterProperty* row : characters) {
            SCOPED_TRACE("character " + std::to_string(row->id));
            ++rows;
            auto data = Data(row->GetSkeletonDataName());
            ASSERT_NE(data, nullptr);
            EXPECT_NE(data->FindSkin(row->skinName), nullptr) << row->skinName;
            // The enum's member names are used as animation names, so renaming a member breaks the
            // lookup unless the skeletons change too.
            for (const auto& member : EnumInfo<CharacterAnimState>::MEMBERS)
                EXPECT_NE(data->FindAnimation(member.name), nullptr) << member.name;
            // Cleared for each row so that a "[Skeleton]" line can only come from building the
            // pose below.
            h->Logs().Clear();
            eng::Skeleton pose(data, row->skinName,
                               [](std::string_view name) { return Main::Resource()->GetSprite(name); });
            EXPECT_FALSE(h->Logs().Contains("[Skeleton]")) << "a part sprite is missing";
        }
    EXPECT_EQ(rows, 12) << "the table's characters";

    auto pointer = Data("UI_Pointer_SkeletonData");
    ASSERT_NE(pointer, nullptr);
    for (const char* name : {"guide", "idle", "touch1", "touch2"})
        EXPECT_NE(pointer->FindAnimation(name), nullptr) << name;
}

TEST_F(CharacterObjectTest, AFigureShowsTheCharacterAndPlaysItsStates) {
    CharacterObject* view = MakeView();
    // Character 5 must resolve to skeleton Cha_C with the skin "baker", and SetObject alone must
    // already start the looping idle.
    auto baker = std::make_shared<Character>(5);
    baker->SetObject(view, true);
    ASSERT_NE(figure->GetSkeletonData(), nullptr);
    EXPECT_EQ(figure->GetSkeletonData()->Name(), "Cha_C_SkeletonData");
    EXPECT_EQ(figure->GetSkeleton()->SkinName(), "baker");
    EXPECT_EQ(figure->CurrentAnimationName(), "A_Idle01");
    EXPECT_TRUE(figure->IsLooping());

    baker->SetAnimState(CharacterAnimState::FC_Shork);
    EXPECT_EQ(figure->CurrentAnimationName(), "FC_Shork");
    // A few frames bring the track time above zero; otherwise a restart of the animation could not
    // be told from one that kept running.
    h->Step(5);
    float played = figure->TrackTime();
    EXPECT_GT(played, 0);

    h->Logs().Clear();
    view->PlayAnimation("B_Dance", false);
    EXPECT_TRUE(h->Logs().Contains(
        "[CharacterObject] Animation 'B_Dance' not found in skeleton 'Cha_C_SkeletonData'"));
    EXPECT_EQ(figure->CurrentAnimationName(), "FC_Shork") << "the running animation stays";
    // No frame is stepped since `played` was read, so the times must match exactly; a restarted
    // track would show 0.
    EXPECT_EQ(figure->TrackTime(), played);

    // The second character takes over the same view while FC_Shork is running. Skeleton, skin and
    // animation must all change, with nothing left from the baker.
    auto cat = std::make_shared<Character>(11);
    cat->SetObject(view, true);
    EXPECT_EQ(figure->GetSkeletonData()->Name(), "Cha_A_SkeletonData");
    EXPECT_EQ(figure->GetSkeleton()->SkinName(), "cat");
    EXPECT_EQ(figure->CurrentAnimationName(), "A_Idle01");
}

// No Character is attached, so the figure has no skeleton data. The request must end in a log line
// and leave the animation name empty.
TEST_F(CharacterObjectTest, AFigureWithoutDataCannotPlay) {
    CharacterObject* view = MakeView();
    h->Logs().Clear();
    view->PlayAnimation("A_Idle01", true);
    EXPECT_TRUE(h->Logs().Contains("[CharacterObject] Skeleton not ready, cannot set animation: A_Idle01"));
    EXPECT_EQ(figure->CurrentAnimationName(), "");
}

} // namespace

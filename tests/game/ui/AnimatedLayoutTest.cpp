// The animated layout group: moves with glides and pulses, inserts, removals, finishing and clean-up.
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/UI_AnimatedLayoutGroup.h"

using namespace uitest;

namespace {

// Builds a row of four children, c0 to c3, each 100 wide, under a test canvas, with the animated
// group beside a horizontal layout group. Tests start a move and step frames, then compare sibling
// order, position and scale.
class AnimatedLayoutTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::GameObject* canvas = eng::GameObject::Create("TestCanvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>()->SetScaleMode(
            eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        row = eng::GameObject::Create("Row", canvas);
        row->AddComponent<eng::RectTransform>()->SetSizeDelta({800, 100});
        auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
        // With width neither controlled nor expanded, children keep their own 100 units, so a
        // slot's position depends on sibling order alone.
        layout->SetChildControlWidth(false);
        layout->SetChildForceExpandWidth(false);
        for (int i = 0; i < 4; ++i)
            Child("c" + std::to_string(i));
        group = row->AddComponent<UI_AnimatedLayoutGroup>();
        // Gives the layout time to place the children, because tests read their starting positions
        // straight away.
        h->Step(2);
    }
    // Without a parent the child joins the row; passing the row's parent makes one outside the
    // group.
    eng::GameObject* Child(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(name, parent ? parent : row);
        go->AddComponent<eng::RectTransform>()->SetSizeDelta({100, 100});
        return go;
    }
    // Hierarchy order, which changes at the start of a move, before the glides reach their slots.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const auto& c : row->Children())
            names.push_back(c->GetName());
        return names;
    }
    // Looks up by sibling index, not by name, so after a move the same index means a different
    // child.
    float X(int i) { return row->GetTransform().GetChild(i)->LocalPosition().x; }
    // Steps at most about 90 frames for the default 1.5 s and returns false if the task is still
    // running. A finished task costs no frame.
    bool Finish(const eng::Task<>& task, double seconds = 1.5) {
        for (double t = 0; t < seconds && !task.IsDone(); t += 1.0 / 60)
            h->Step();
        return task.IsDone();
    }

    eng::GameObject* row = nullptr;
    UI_AnimatedLayoutGroup* group = nullptr;
};

} // namespace

TEST_F(AnimatedLayoutTest, MovesClampTheIndexAndGlideEveryChild) {
    // The outer slots before any move; whichever child ends up there must land on the same
    // positions.
    const float first = X(0), last = X(3);
    // -5 is clamped to index 0, and 99 further down to the last index, 3.
    eng::Task<> toStart = group->MoveToIndexWithAnimation(&row->FindChild("c2")->GetTransform(), -5);
    h->Step(3);
    EXPECT_TRUE(group->IsAnimating());
    EXPECT_EQ(Order(), (std::vector<std::string>{"c2", "c0", "c1", "c3"}));
    ASSERT_TRUE(Finish(toStart));
    EXPECT_FALSE(group->IsAnimating());
    EXPECT_NEAR(X(0), first, 1e-3);
    // c0 was pushed aside rather than moved, and its scale must also be back at exactly 1 after
    // the pulse.
    EXPECT_EQ(row->FindChild("c0")->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
    eng::Task<> toEnd = group->MoveToIndexWithAnimation(&row->FindChild("c2")->GetTransform(), 99);
    ASSERT_TRUE(Finish(toEnd));
    EXPECT_EQ(Order(), (std::vector<std::string>{"c0", "c1", "c3", "c2"}));
    EXPECT_NEAR(X(3), last, 1e-3);
    EXPECT_EQ(group->TrackedTweenCount(), 0u);
}

TEST_F(AnimatedLayoutTest, AMoveOfAStrangerDoesNothing) {
    // A sibling of the row, not its child, so the group must refuse it: the task is done at once
    // and the order stays.
    eng::GameObject* stranger = Child("stranger", row->Parent());
    eng::Task<> move = group->MoveToIndexWithAnimation(&stranger->GetTransform(), 0);
    EXPECT_TRUE(move.IsDone());
    EXPECT_EQ(Order(), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
}

TEST_F(AnimatedLayoutTest, ASecondMoveFinishesTheFirstAndStartsAFrameLater) {
    eng::Task<> a = group->MoveToLastWithAnimation(&row->FindChild("c0")->GetTransform());
    h->Step(5);
    // Arrives five frames into the first move. The first move's order change survives: c1 c2 c3
    // c0, and then c3 goes to the front.
    eng::Task<> b = group->MoveToIndexWithAnimation(&row->FindChild("c3")->GetTransform(), 0);
    ASSERT_TRUE(Finish(b));
    EXPECT_TRUE(a.IsDone());
    EXPECT_FALSE(group->IsAnimating());
    EXPECT_EQ(Order(), (std::vector<std::string>{"c3", "c1", "c2", "c0"}));
}

TEST_F(AnimatedLayoutTest, MovesStartedInOneFrameEachFinishWithTheirOwnGlides) {
    eng::Task<> a = group->MoveToLastWithAnimation(&row->FindChild("c0")->GetTransform());
    // No frame passes between the two calls, so both moves overlap from the start; the longer 3 s
    // limit leaves room for both.
    eng::Task<> b = group->MoveToIndexWithAnimation(&row->FindChild("c3")->GetTransform(), 0);
    ASSERT_TRUE(Finish(b, 3));
    ASSERT_TRUE(Finish(a, 3));
    EXPECT_FALSE(group->IsAnimating());
    EXPECT_EQ(Order(), (std::vector<std::string>{"c3", "c1", "c2", "c0"}));
}

TEST_F(AnimatedLayoutTest, DeactivatingDuringAMoveLeavesTheFinalLayout) {
    const float first = X(0);
    eng::Task<> move = group->MoveToLastWithAnimation(&row->FindChild("c0")->GetTransform());
    h->Step(6);
    row->SetActive(false);
    // Checked without another frame: deactivating snaps the glides to their end, restores scales
    // and leaves the layout component enabled.
    EXPECT_FALSE(group->IsAnimating());
    EXPECT_TRUE(row->GetComponent<eng::HorizontalLayoutGroup>()->IsEnabled());
    EXPECT_NEAR(X(0), first, 1e-3); // c1 glided to the front
    EXPECT_EQ(row->FindChild("c1")->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
    row->SetActive(true);
    EXPECT_TRUE(Finish(move));
}

TEST_F(AnimatedLayoutTest, InsertScalesInAndRemoveScalesOut) {
    eng::GameObject* added = Child("added", row->Parent());
    // The child is moved under the row, at the end, with zero scale before the first frame, so it
    // does not flash at full size.
    eng::Task<> insert = group->InsertWithAnimation(&added->GetTransform());
    EXPECT_EQ(Order().back(), "added");
    EXPECT_EQ(added->GetTransform().LocalScale(), (eng::Vec3{0, 0, 0}));
    ASSERT_TRUE(Finish(insert));
    EXPECT_NEAR(added->GetTransform().LocalScale().x, 1, 1e-4);

    eng::Task<> remove = group->RemoveWithAnimation(&row->FindChild("c1")->GetTransform());
    ASSERT_TRUE(Finish(remove));
    EXPECT_EQ(row->FindChild("c1")->GetTransform().LocalScale(), (eng::Vec3{0, 0, 0}));
    // Removal shrinks the child but leaves it in the row: four originals plus the added one.
    // Destroying or detaching it is up to the caller.
    EXPECT_EQ(Order().size(), 5u);
}

TEST_F(AnimatedLayoutTest, AfterReleaseEveryAnimationDoesNothing) {
    // After release the calls still return finished tasks, so callers can await them, but parent,
    // order and scale stay untouched.
    group->OnRelease();
    eng::GameObject* added = Child("added", row->Parent());
    EXPECT_TRUE(group->InsertWithAnimation(&added->GetTransform()).IsDone());
    EXPECT_EQ(added->Parent(), row->Parent());
    EXPECT_TRUE(group->MoveToIndexWithAnimation(&row->FindChild("c3")->GetTransform(), 0).IsDone());
    EXPECT_TRUE(group->RemoveWithAnimation(&row->FindChild("c3")->GetTransform()).IsDone());
    EXPECT_EQ(Order(), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
    EXPECT_EQ(row->FindChild("c3")->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(AnimatedLayoutTest, DestroyingTheContainerMidMoveEndsQuietly) {
    eng::LogCapture log;
    eng::Task<> move = group->MoveToLastWithAnimation(&row->FindChild("c0")->GetTransform());
    h->Step(5);
    // From here on, row and group may point to destroyed objects, so the checks use the task and
    // the log alone.
    eng::GameObject::Destroy(row);
    h->Step(3);
    EXPECT_TRUE(move.IsDone());
    // Losing the container counts as a normal end, not a cancellation, so code awaiting the move
    // is not interrupted by an exception.
    EXPECT_EQ(move.Status(), eng::TaskStatus::Succeeded);
    EXPECT_TRUE(log.Errors().empty());
}

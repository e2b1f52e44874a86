// The popup part animations: where the modal slide and the pop start and end, how long they take in real
// time, and that a request made while one plays is dropped.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/ModalAction.h"
#include "ui/PopupAction.h"
#include "ui/UITweenComponent.h"

using namespace uitest;

namespace {

// Runs the slide and pop strategies on a bare object and checks where each one starts, where it
// ends and how long it takes. The part rests at position (10, 40, 0) and scale (2, 2, 1), so a
// return to the rest pose cannot be mistaken for a return to zero or one. A strategy is driven in
// order: TweenSet puts the part in its hidden start pose, PlayTween opens it and CloseTween takes
// it away, each reporting through a callback. The final test reaches the strategies through the
// component, which has one only after its object becomes active.
class TweenActionTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        part = eng::GameObject::Create("Part");
        part->AddComponent<eng::RectTransform>();
        part->GetTransform().SetLocalPosition({10, 40, 0});
        part->GetTransform().SetLocalScale({2, 2, 1});
        // Real time: the game's clock stands still.
        eng::Time::SetTimeScale(0);
    }
    void TearDown() override {
        // The time scale is global, so leaving it at 0 would stop the game clock for whatever test
        // runs next.
        eng::Time::SetTimeScale(1);
        UiFixture::TearDown();
    }
    float Alpha() { return part->GetComponent<eng::CanvasGroup>()->Alpha(); }
    eng::Vec3 Position() { return part->GetTransform().LocalPosition(); }
    // Maps angles above 180 to their negative equal, so a tilt read back as 358 becomes 358 - 360
    // = -2 and can be compared near zero.
    float Angle() {
        float z = part->GetTransform().LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    eng::GameObject* part = nullptr;
};

} // namespace

TEST_F(TweenActionTest, ModalSlidesUpAndDropsAway) {
    ModalAction modal;
    bool opened = false, closed = false;
    modal.TweenSet(part->GetTransform());
    EXPECT_EQ(Position(), (eng::Vec3{0, -eng::UiSystem::ScreenSize().y, 0}));
    EXPECT_NEAR(Angle(), -2, 1e-3);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    modal.PlayTween([&] { opened = true; });
    // The two advances bracket the duration: not finished at 0.6 s, finished by 0.65 s.
    h->Advance(0.6);
    EXPECT_FALSE(opened);
    h->Advance(0.05);
    EXPECT_TRUE(opened);
    EXPECT_NEAR(Position().x, 10, 1e-3);
    EXPECT_NEAR(Position().y, 40, 1e-3);
    EXPECT_NEAR(Angle(), 0, 1e-3);
    EXPECT_FLOAT_EQ(Alpha(), 1);

    modal.CloseTween([&] { closed = true; });
    h->Advance(0.33);
    EXPECT_FALSE(closed);
    h->Advance(0.05);
    EXPECT_TRUE(closed);
    // The closed part is already back at its rest height of 40, so it is the zero alpha that keeps
    // it hidden.
    EXPECT_NEAR(Position().y, 40, 1e-3);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(TweenActionTest, PopScalesUpAndShrinksAway) {
    PopupAction pop;
    bool opened = false, closed = false;
    pop.TweenSet(part->GetTransform());
    EXPECT_EQ(part->GetTransform().LocalScale(), (eng::Vec3{0, 0, 0}));
    pop.PlayTween([&] { opened = true; });
    h->Advance(0.38);
    EXPECT_FALSE(opened);
    h->Advance(0.05);
    EXPECT_TRUE(opened);
    EXPECT_EQ(part->GetTransform().LocalScale(), (eng::Vec3{2, 2, 1}));
    EXPECT_NEAR(Angle(), 0, 1e-3);
    EXPECT_FLOAT_EQ(Alpha(), 1);

    pop.CloseTween([&] { closed = true; });
    h->Advance(0.05);
    EXPECT_GT(part->GetTransform().LocalScale().x, 2); // the back ease first swells a little
    h->Advance(0.1);
    EXPECT_LT(part->GetTransform().LocalScale().x, 2);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    h->Advance(0.07);
    EXPECT_TRUE(closed);
    // Unlike the slide, a finished pop close restores both scale and alpha, so the part would be
    // visible if its object stayed active.
    EXPECT_EQ(part->GetTransform().LocalScale(), (eng::Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(TweenActionTest, ARequestWhilePlayingIsDroppedWithoutReport) {
    PopupAction pop;
    bool opened = false, closed = false;
    pop.TweenSet(part->GetTransform());
    pop.PlayTween([&] { opened = true; });
    h->Advance(0.1);
    pop.CloseTween([&] { closed = true; });
    h->Advance(1);
    EXPECT_TRUE(opened);
    // A full second is enough for both animations in turn, so a false flag here shows the close
    // was dropped and not queued behind the open.
    EXPECT_FALSE(closed);
    // Completing the running animation reports it and leaves the strategy free.
    pop.PlayTween([] {});
    pop.CompleteCurrentSequence();
    EXPECT_FALSE(pop.IsPlaying());
}

TEST_F(TweenActionTest, TheComponentChoosesItsStrategyFromItsType) {
    struct Case {
        TweenType type;
        bool modal;
    };
    for (const Case& c :
         {Case{TweenType::Popup, false}, Case{TweenType::Modal, true}, Case{TweenType::None, false}}) {
        eng::GameObject* go = eng::GameObject::Create("Typed");
        // The type is set while the object is inactive because the strategy is chosen on
        // activation; until then Action() is null.
        go->SetActive(false);
        go->AddComponent<eng::RectTransform>();
        auto* component = go->AddComponent<UITweenComponent>();
        component->SetTweenType(c.type);
        EXPECT_EQ(component->Action(), nullptr);
        go->SetActive(true);
        ASSERT_NE(component->Action(), nullptr);
        EXPECT_EQ(dynamic_cast<ModalAction*>(component->Action()) != nullptr, c.modal);
        int reports = 0;
        component->OnTweenComplete.Add(this, [&] { ++reports; });
        component->PlayTween([] {});
        // Long enough for either strategy, as the slide ends by 0.65 s and the pop by 0.43 s.
        h->Advance(0.7);
        EXPECT_EQ(reports, 1);
    }
}

// The loading indicator: open operations by id, time-outs on the monotonic clock, and the fades.
#include "uimodule/loading/LoadingManager.h"
#include "engine/base/Clock.h"
#include "engine/ui/Image.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/loading/SpinnerRotator.h"

using namespace uimtest;
using uimodule::LoadingManager;

namespace {

// The tests open and finish loading operations by id, advance simulated time, and check the number
// of open operations and the state of the indicator. Setting up asks for the shared instance, so
// each test begins with a manager built on demand; a test that needs other settings has to destroy
// that one first. The operation count changes at once, while the indicator's alpha and active
// state follow through fades that need time to pass.
class LoadingManagerTest : public UiModuleFixture {
protected:
    void SetUp() override {
        UiModuleFixture::SetUp();
        loading = LoadingManager::Instance();
        ASSERT_NE(loading, nullptr);
    }
    float Alpha() const { return loading->IndicatorAlphaGroup()->Alpha(); }
    // This reads the object's active state, which has to outlast the last operation for the
    // fade-out to be seen. IsIndicatorVisible is already false right after the last finish.
    bool Shown() const { return loading->Indicator()->ActiveSelf(); }

    LoadingManager* loading = nullptr;
};

} // namespace

TEST_F(LoadingManagerTest, OneManagerIsBuiltOnDemandWithItsIndicator) {
    EXPECT_EQ(LoadingManager::Instance(), loading);
    EXPECT_EQ(loading->GetGameObject()->GetName(), "LoadingManager");
    eng::GameObject* indicator = loading->Indicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_EQ(indicator->GetComponent<eng::Canvas>()->SortingOrder(), 9999);
    EXPECT_EQ(indicator->GetComponent<eng::GraphicRaycaster>(), nullptr) << "it takes no touches";
    eng::GameObject* spinner = indicator->FindChild("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->GetComponent<eng::Image>()->GetSprite(), nullptr);
    EXPECT_NE(spinner->GetComponent<uimodule::SpinnerRotator>(), nullptr);
    EXPECT_EQ(indicator->FindChild("Panel")->GetComponent<eng::Image>()->GetColor(),
              (eng::Color{0, 0, 0, 0.5f}));

    // A second manager placed while one lives removes itself.
    eng::GameObject* second = eng::GameObject::Create("Second");
    second->AddComponent<LoadingManager>();
    h->Step();
    EXPECT_EQ(eng::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(LoadingManager::Instance(), loading);
}

TEST_F(LoadingManagerTest, TheOpenOperationsDecideWhetherTheIndicatorShows) {
    const std::string a = loading->StartLoading();
    // 36 characters is the usual text form of a GUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(a.size(), 36u) << "a generated id is handed back";
    loading->StartLoading("save");
    loading->StartLoading("save");
    EXPECT_EQ(loading->ActiveOperationCount(), 2);
    EXPECT_TRUE(loading->IsIndicatorVisible());

    loading->FinishLoading("unknown");
    EXPECT_EQ(loading->ActiveOperationCount(), 2);
    loading->FinishLoading("save");
    // The first finish has closed the id, so this one is ignored just as the unknown id was.
    loading->FinishLoading("save");
    EXPECT_EQ(loading->ActiveOperationCount(), 1) << "an id open twice is one operation";
    loading->FinishLoading(a);
    EXPECT_EQ(loading->ActiveOperationCount(), 0);
    EXPECT_FALSE(loading->IsIndicatorVisible());
    // With nothing open, a finish without an id must not take the count below zero.
    loading->FinishLoading();
    EXPECT_EQ(loading->ActiveOperationCount(), 0);
}

TEST_F(LoadingManagerTest, AFinishWithoutAnIdClosesTheOldestOperationOpenedWithoutOne) {
    // The named operation is the oldest of the three, yet it survives the finish without an id:
    // the search considers just those opened without one.
    loading->StartLoading("named");
    const std::string first = loading->StartLoading();
    const std::string second = loading->StartLoading();
    loading->FinishLoading();
    EXPECT_FALSE(loading->IsOpen(first));
    EXPECT_TRUE(loading->IsOpen(second));
    EXPECT_TRUE(loading->IsOpen("named"));
    // Its time-out later closes nothing else.
    h->Advance(11.5);
    // 11.5 s is beyond the latest moment for a time-out, so the second generated id and "named"
    // have been closed too.
    EXPECT_EQ(loading->ActiveOperationCount(), 0);
    EXPECT_FALSE(loading->IsIndicatorVisible());
}

TEST_F(LoadingManagerTest, OperationsWithATimeOutAreClosedAfterTenToElevenSeconds) {
    loading->StartLoading("slow");
    loading->StartLoading("patient", false);
    // An operation may last 10 s, but expiry is noticed by a check about once a second. At 9.9 s
    // it must still be open; at 11.1 s a check past the limit has run.
    h->Advance(9.9);
    EXPECT_TRUE(loading->IsOpen("slow"));
    h->Advance(1.2);
    EXPECT_FALSE(loading->IsOpen("slow"));
    EXPECT_TRUE(h->Logs().ContainsExact("Loading operation 'slow' timed out after 10s"));
    EXPECT_TRUE(loading->IsOpen("patient"));
    // Clearing also closes "patient", which opted out of the time-out and would otherwise stay
    // open.
    loading->ClearAllLoadingOperations();
    EXPECT_EQ(loading->ActiveOperationCount(), 0);
}

TEST_F(LoadingManagerTest, TheCheckStandsStillAtTimeScaleZero) {
    loading->StartLoading("slow");
    eng::Time::SetTimeScale(0);
    // Age keeps growing on the monotonic clock, but the check waits on game time. The operation is
    // therefore overdue after 15 s yet still open, and the first check after the scale returns to
    // 1 closes it.
    h->Advance(15);
    EXPECT_TRUE(loading->IsOpen("slow"));
    eng::Time::SetTimeScale(1);
    h->Advance(1.1);
    EXPECT_FALSE(loading->IsOpen("slow"));
}

TEST_F(LoadingManagerTest, AnOperationsAgeIsNotMovedByTheWallClock) {
    loading->StartLoading("slow");
    h->AdvanceUtc(3600);
    // Two seconds give the check time to run. An age taken from the wall clock would be over an
    // hour by then and the operation would be closed.
    h->Advance(2);
    EXPECT_TRUE(loading->IsOpen("slow"));
}

TEST_F(LoadingManagerTest, WithoutTimeOutsNoOperationTimesOut) {
    // A manager removes itself while another lives, so the one from the set-up has to go before
    // the placed one wakes.
    eng::GameObject::Destroy(loading->GetGameObject());
    h->Step();
    eng::GameObject* go = eng::GameObject::Create("Placed");
    // Keeping the object inactive puts the setting in place before the manager wakes.
    go->SetActive(false);
    auto* placed = go->AddComponent<LoadingManager>();
    placed->useTimeout = false;
    go->SetActive(true);
    ASSERT_EQ(LoadingManager::Instance(), placed);
    placed->StartLoading("slow");
    h->Advance(12);
    EXPECT_TRUE(placed->IsOpen("slow"));
}

TEST_F(LoadingManagerTest, TheIndicatorFadesInAndOutAndTurnsBackMidway) {
    loading->StartLoading("a");
    EXPECT_TRUE(Shown());
    h->Advance(0.15);
    const float midway = Alpha();
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 0.9f);
    loading->FinishLoading("a");
    h->Step();
    // A fade-out that began at full alpha would still be above the midway value after one step.
    EXPECT_LT(Alpha(), midway) << "the fade-out starts from where the fade-in was";
    loading->StartLoading("b");
    // The new operation arrives during the fade-out. The abandoned fade must not switch the
    // indicator off later, which the checks after 0.4 s would reveal.
    h->Advance(0.4);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    loading->FinishLoading("b");
    h->Advance(0.4);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Shown());
}

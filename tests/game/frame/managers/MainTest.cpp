/*
 * Exercises the Main singleton on a headless engine: its creation by the first getter, the
 * one-time set-up of its managers, what is left after clearing or destruction, and the routines,
 * daily check and layer hooks it runs. The first call to a getter does the whole set-up, so a test
 * puts any scene, saved record or camera source in place before it. From then on the harness moves
 * time: Step runs frames, Advance runs game time and AdvanceUtc shifts the calendar clock. Log
 * lines show which set-ups ran, and counters in handlers show which events were raised.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "board/input/InputController.h"
#include "board/scene/GameContentsManager.h"
#include "data/DataManager.h"
#include "data/MiniBoardScheduleProperty.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/ScreenManager.h"
#include "tests/game/frame/managers/MainFixture.h"
#include "ui/UiServices.h"

namespace {

constexpr double HOUR = 3600;
constexpr double DAY = 24 * HOUR;
/// The harness starts at 09:00 UTC.
constexpr double UNTIL_MIDNIGHT = 15 * HOUR;

// Listed in the order the managers must be set up, since the first test matches them as a
// sequence. A further core manager that logs such a line also changes the totals of 6 checked in
// several tests.
const std::vector<std::string> CORE_LOG_LINES = {
    "DataManager is initialized",   "LocalizationManager is initialized", "ResourceManager is initialized",
    "ScreenManager is initialized", "SceneManagerEx is initialized",      "PoolManager is initialized",
};

using MainTest = MainFixture;

// Starts with Main::Data() rather than Main::Instance(), so the getter itself has to create the
// object.
TEST_F(MainTest, FirstGetterCreatesMainAndInitialisesTheCoreManagersOnceInOrder) {
    ASSERT_NE(Main::Data(), nullptr);

    eng::GameObject* object = eng::GameObject::Find(Main::OBJECT_NAME);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetScene(), eng::SceneManager::PersistentScene());
    EXPECT_EQ(object->GetComponent<Main>(), Main::Instance());
    EXPECT_TRUE(h->Logs().InOrder(CORE_LOG_LINES));
    for (const auto& line : CORE_LOG_LINES)
        EXPECT_EQ(h->Logs().Count(line), 1) << line;
    // Matching the order does not rule out repeats or extra lines. The loop above catches a
    // manager set up twice, and this total catches a seventh one that the list lacks.
    EXPECT_EQ(h->Logs().Count(" is initialized"), 6);
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
    EXPECT_TRUE(Haptic::Initialized());

    // Every manager already ran its set-up: a second call does nothing.
    EXPECT_FALSE(Main::Data()->Initialize());
    EXPECT_FALSE(Main::Locale()->Initialize());
    EXPECT_FALSE(Main::Event()->Initialize());
}

TEST_F(MainTest, EveryGetterAnswersFromTheSameInstance) {
    Main* main = Main::Instance();
    EXPECT_NE(Main::Locale(), nullptr);
    EXPECT_NE(Main::Resource(), nullptr);
    EXPECT_NE(Main::Audio(), nullptr);
    EXPECT_NE(Main::IAP(), nullptr);
    EXPECT_NE(Main::Screen(), nullptr);
    EXPECT_NE(Main::Scene(), nullptr);
    EXPECT_NE(Main::Board(), nullptr);
    EXPECT_NE(Main::Object(), nullptr);
    EXPECT_NE(Main::Item(), nullptr);
    EXPECT_NE(Main::Order(), nullptr);
    EXPECT_NE(Main::Energy(), nullptr);
    EXPECT_NE(Main::Pool(), nullptr);
    EXPECT_NE(Main::UI(), nullptr);
    EXPECT_NE(Main::Meta(), nullptr);
    EXPECT_NE(Main::CustomerQuest(), nullptr);
    EXPECT_NE(Main::GameContents(), nullptr);
    EXPECT_NE(Main::Event(), nullptr);
    EXPECT_EQ(Main::Instance(), main);
}

TEST_F(MainTest, SecondInitializeDoesNothingAlsoAfterTheObjectWasDestroyed) {
    Main* main = Main::Instance();
    Main::Initialize();
    EXPECT_EQ(Main::Instance(), main);
    EXPECT_EQ(h->Logs().Count(" is initialized"), 6);

    // Destroying the object is final: after the frame the getters answer null, and another
    // Initialize neither builds a new Main nor adds to the six log lines.
    eng::GameObject::Destroy(main->GetGameObject());
    h->Step();
    EXPECT_EQ(Main::Instance(), nullptr);
    EXPECT_EQ(Main::Data(), nullptr);
    Main::Initialize();
    EXPECT_EQ(Main::Instance(), nullptr);
    EXPECT_EQ(h->Logs().Count(" is initialized"), 6);
}

TEST_F(MainTest, AnExistingMainObjectIsReusedAndGetsTheComponent) {
    // The scene places a bare object under Main's name before any getter is called. Main must then
    // add its component to that object and move it to the persistent scene instead of creating a
    // second one.
    eng::SceneManager::Register("Boot", [](eng::Scene&) { eng::GameObject::Create(Main::OBJECT_NAME); });
    ASSERT_TRUE(h->LoadScene("Boot"));
    eng::GameObject* placed = eng::GameObject::Find(Main::OBJECT_NAME);
    ASSERT_NE(placed, nullptr);

    Main* main = Main::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetGameObject(), placed);
    EXPECT_EQ(placed->GetScene(), eng::SceneManager::PersistentScene());
}

TEST_F(MainTest, ClearTwiceIsHarmlessAndInitialisesNothingAgain) {
    Main::Instance();
    // Drops the six start-up lines, so that a count of 0 below speaks for the two Clear calls
    // alone.
    h->Logs().Clear();
    Main::Clear();
    Main::Clear();
    EXPECT_EQ(h->Logs().Count(" is initialized"), 0);
    EXPECT_FALSE(Main::Screen()->Initialize());
}

TEST_F(MainTest, RoutinesRunUntilStopped) {
    Main::Instance();
    int frames = 0;
    // The coroutine reaches the counter through its reference parameter, which is kept in the
    // coroutine frame, whereas a capture would live in the lambda object. The loop has no end of
    // its own, so only StopRoutine finishes it.
    auto count = [](int& counter) -> eng::Task<> {
        while (true) {
            co_await eng::NextFrame();
            ++counter;
        }
    };
    RoutineHandle handle = Main::StartRoutine(count(frames));
    h->Step(3);
    int counted = frames;
    // At least 2 rather than exactly 3 leaves open whether the first of the three frames already
    // counts or only starts the routine.
    EXPECT_GE(counted, 2);
    Main::StopRoutine(handle);
    h->Step(3);
    EXPECT_EQ(frames, counted);
    // Stopping a routine that has already been stopped, or an empty handle, must do nothing.
    Main::StopRoutine(handle);
    Main::StopRoutine({});
}

TEST_F(MainTest, DailyCheckRaisesOncePerForwardDateChangeWithinASecond) {
    Main::Instance();
    int days = 0;
    GameEvents::OnDayPassed.Add(&days, [&days] { ++days; });

    h->Advance(2);
    EXPECT_EQ(days, 0);
    // From 09:00 this leads to 23:59:59.5. Advance leaves the calendar clock alone, so the 1.05 s
    // that follow only give the once-a-second check its turn, and the date is still the old one.
    // The next half second of UTC reaches 00:00:00.
    h->AdvanceUtc(UNTIL_MIDNIGHT - 0.5);
    h->Advance(1.05);
    EXPECT_EQ(days, 0) << "still the old date";
    h->AdvanceUtc(0.5);
    h->Advance(1.05);
    EXPECT_EQ(days, 1);
    h->Advance(5);
    EXPECT_EQ(days, 1) << "one event per change";

    // The clock set back two days and forward again to the stored date raises nothing.
    h->AdvanceUtc(-2 * DAY);
    // Gives the check time to see the earlier date. It must not store that date, or the return two
    // days later would count as a forward change.
    h->Advance(2);
    h->AdvanceUtc(2 * DAY);
    h->Advance(2);
    EXPECT_EQ(days, 1);

    h->AdvanceUtc(DAY);
    h->Advance(1.05);
    EXPECT_EQ(days, 2);
}

TEST_F(MainTest, DailyCheckSurvivesAThrowingHandlerAndClear) {
    Main::Instance();
    int later = 0;
    // The throwing handler is added first, so the second one runs only if the exception is caught
    // for each handler and not around the whole event.
    GameEvents::OnDayPassed.Add(&h, [] { throw std::runtime_error("broken subscriber"); });
    GameEvents::OnDayPassed.Add(&later, [&later] { ++later; });

    h->AdvanceUtc(UNTIL_MIDNIGHT);
    h->Advance(1.05);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(h->Logs().Contains("broken subscriber"));

    // Clear must leave the daily check running: the next date change raises the event again and
    // takes the counter from 1 to 2.
    Main::Clear();
    h->AdvanceUtc(DAY);
    h->Advance(1.05);
    EXPECT_EQ(later, 2);
}

TEST_F(MainTest, ResetDlcClearsSavedPeriodsOnlyOnTheFirstStart) {
    Main::Instance();
    // Fresh records lack the migration key, so starting Main clears the periods once and sets the
    // key. The explicit ResetDLC below then finds the key and leaves the count at 1.
    EXPECT_EQ(records->lifeCycleClears, 1);
    EXPECT_TRUE(records->GetBool(Main::UTC_MIGRATION_KEY, false));
    Main::ResetDLC();
    EXPECT_EQ(records->lifeCycleClears, 1);
}

TEST_F(MainTest, ResetDlcLeavesPeriodsOfAMigratedInstallation) {
    // Has to be set before Main exists, because the reset runs during its start.
    records->SetBool(Main::UTC_MIGRATION_KEY, true);
    Main::Instance();
    EXPECT_EQ(records->lifeCycleClears, 0);
}

TEST_F(MainTest, ScreenManagerFallsBackToTheMainCameraAfterClear) {
    eng::SceneManager::Register("Cameras", [](eng::Scene&) {
        eng::GameObject* board = eng::GameObject::Create("BoardCamera");
        board->AddComponent<eng::Camera>();
        eng::GameObject* main = eng::GameObject::Create("MainCamera");
        // Only this camera carries the main tag, so Camera::Main() cannot answer with the board
        // camera, which was created first.
        main->SetTag(eng::Camera::MAIN_TAG);
        main->AddComponent<eng::Camera>();
    });
    ASSERT_TRUE(h->LoadScene("Cameras"));
    eng::Camera* board = eng::GameObject::Find("BoardCamera")->GetComponent<eng::Camera>();
    eng::Camera* main = eng::Camera::Main();
    ASSERT_NE(main, nullptr);
    // Set before the first getter, so that the screen manager already finds the board camera
    // during its set-up. Clear drops that camera, and SetCamera asks the source for it again.
    ScreenManager::SetFitterCameraSource([board] { return board; });

    ScreenManager* screen = Main::Screen();
    EXPECT_EQ(screen->Camera(), board);
    Main::Clear();
    EXPECT_EQ(screen->Camera(), main);
    screen->SetCamera();
    EXPECT_EQ(screen->Camera(), board);
    EXPECT_EQ(ScreenManager::ReferenceResolution().x, 1080);
    EXPECT_EQ(ScreenManager::ReferenceResolution().y, 1920);
    // The source is static and its lambda holds a camera of this test's scene, so it must not stay
    // behind for the next test.
    ScreenManager::SetFitterCameraSource(nullptr);
}

} // namespace

// The hooks through which lower layers reach higher ones are connected by Main alone; a missing one would
// leave the board playable under a popup, a gold shortfall silent or analytics without the running event.
TEST_F(MainTest, ConnectsTheHooksBetweenTheLayers) {
    Main::Instance();
    h->Step(6);

    UiServices::SetBoardInputAllowed(false);
    EXPECT_FALSE(InputController::AllowInput);
    UiServices::SetBoardInputAllowed(true);
    EXPECT_TRUE(InputController::AllowInput);

    EXPECT_FALSE(Main::Data()->AddGold(-1'000'000));
    // The low-gold popup was asked for; without a scene it finds no place for its pool.
    EXPECT_TRUE(h->Logs().Contains("UI_LowGold") || h->Logs().Contains("'[Pool_Root]'"));

    EXPECT_EQ(FrameRecords::currentMiniBoardEvent(), "None");
    MiniBoardScheduleProperty row;
    row.type = MiniBoardEventType::Picnic;
    row.startDateShorts = {2000, 1, 1};
    row.endDateShorts = {2099, 12, 31};
    Main::GameContents()->SetCurrentScheduleProperty(&row);
    EXPECT_EQ(FrameRecords::currentMiniBoardEvent(), "Picnic");
    // The schedule was given the address of a local, so it is taken back before the row goes out
    // of scope.
    Main::GameContents()->SetCurrentScheduleProperty(nullptr);
}

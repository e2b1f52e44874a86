/*
 * Runs the preference store inside an engine harness and checks the three triggers that save
 * without a direct call: losing focus, quitting and the auto-save interval. Each case changes
 * coins, which marks the file through its parent, lets the harness produce the trigger, and then
 * looks for the file on disk. Writes run on a thread with these settings, so the cases wait for
 * them before looking, except after quitting, which has to wait by itself.
 */
#include <string>

#include "data/Preference/LifecycleReceiver.h"
#include "data/Preference/PreferenceController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/game/data/Preference/PreferenceFixture.h"

namespace preftest {
namespace {

const std::string FILE_NAME = PlayerPrefs::FILE;

/// Resets the store after the harness that hosts it is gone.
struct StoreReset {
    ~StoreReset() { Prefs::ResetForTests(); }
};

TEST(PreferenceReceiver, FocusLossRaisesThePreviousSaveActionThenSavesMarkedFiles) {
    // Declared before the harness so that it is destroyed after it, since locals go in reverse
    // order.
    StoreReset reset;
    eng::Harness h;
    Prefs::Initialize(PlayerFileSettings(false));
    auto receivers = eng::GameObject::FindObjectsOfType<PreferenceController::LifecycleReceiver>(true);
    ASSERT_EQ(receivers.size(), 1u);
    eng::GameObject* object = receivers[0]->GetGameObject();
    EXPECT_EQ(object->GetName(), "[SAVE CALLBACK RECEIVER]");
    EXPECT_TRUE(object->IsHidden());
    EXPECT_EQ(object->GetScene(), eng::SceneManager::PersistentScene());

    int raised = 0;
    // Starts as true, so the later EXPECT_FALSE also fails if the handler never ran.
    bool fileWhenRaised = true;
    Prefs::OnPreviousSaveAction().Add(&raised, [&] {
        ++raised;
        fileWhenRaised = DataExists(FILE_NAME);
    });
    Prefs::Get<PlayerPrefs>("player")->coins.SetValue(12);
    h.FocusLost();
    PreferenceController::WaitForWrites();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(fileWhenRaised);
    EXPECT_TRUE(DataExists(FILE_NAME));

    // Gaining focus does nothing; losing it with nothing marked writes nothing.
    eng::Files::Delete(FILE_NAME);
    h.FocusGained();
    h.FocusLost();
    PreferenceController::WaitForWrites();
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(DataExists(FILE_NAME));
}

TEST(PreferenceReceiver, QuitSavesAndWaitsForTheWrite) {
    StoreReset reset;
    // The folder outlives the harness, so the file can still be checked after the quit.
    eng::test::TempDataFolder folder;
    {
        eng::Harness::Options options;
        options.dataDir = folder.Path();
        eng::Harness h(options);
        Prefs::Initialize(PlayerFileSettings(false));
        Prefs::Get<PlayerPrefs>("player")->coins.SetValue(5);
    }
    EXPECT_TRUE(DataExists(FILE_NAME));
}

TEST(PreferenceReceiver, AutoSaveRunsEveryInterval) {
    StoreReset reset;
    eng::Harness h;
    Prefs::Initialize(PlayerFileSettings(false, R"("autoSaveInterval": 1, )"));
    auto player = Prefs::Get<PlayerPrefs>("player");
    player->coins.SetValue(1);
    // With an interval of 1, a time of 0.5 is too early; the next step reaches 1.2 and passes the
    // first save, and the last one reaches 2.3 and passes the second.
    h.Advance(0.5);
    PreferenceController::WaitForWrites();
    EXPECT_FALSE(DataExists(FILE_NAME));
    h.Advance(0.7);
    PreferenceController::WaitForWrites();
    EXPECT_TRUE(DataExists(FILE_NAME));

    eng::Files::Delete(FILE_NAME);
    player->coins.SetValue(2);
    h.Advance(1.1);
    PreferenceController::WaitForWrites();
    EXPECT_TRUE(DataExists(FILE_NAME)) << "the routine repeats";
}

} // namespace
} // namespace preftest

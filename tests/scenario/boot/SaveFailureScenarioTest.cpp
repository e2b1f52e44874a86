// The booted game on a disk that takes no more writes: the player is told once, play goes on, the saves are
// retried and succeed once the disk takes writes again.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/PrefIO.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/SaveFailureNotice.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

/// While it lives, no file of this process can grow: every write fails as on a full disk (for any user, root
/// included, which a read-only folder would not stop).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = _saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _saved{};
    void (*_oldHandler)(int) = nullptr;
};

/// Boots with the frame reading and writing the real save records.
class SaveFailureScenario : public BootFixture {
protected:
    SaveFailureScenario() { FrameRecords::Set(nullptr); }

    static UI_MessagePopup* Notice() { return Main::UI()->GetPopup<UI_MessagePopup>(); }
    static std::string TextOf(const eng::Component* widget, std::string_view child) {
        const UI_Text* text = Extensions::FindChild<UI_Text>(widget, child);
        return text ? text->Text() : "<none>";
    }
    std::string ShotPath(const std::string& name) {
        const char* dir = std::getenv("QH_SCREENSHOT_DIR");
        std::string folder = dir ? dir : h->DataDir();
        std::filesystem::create_directories(folder);
        return folder + "/" + name;
    }
};

TEST_F(SaveFailureScenario, AFullDiskIsToldOnceWhilePlayGoesOnAndTheSavesAreRetried) {
    ASSERT_TRUE(BootToBoard());
    StepFor(PrefSystem::AutoSaveInterval + 0.5);
    PrefSystem::WaitForWrites();
    ASSERT_TRUE(std::filesystem::exists(h->DataDir() + "/CurrencyPrefs.dat")) << "the first save is written";
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    ASSERT_NE(currency, nullptr);
    UI_MessagePopup* notice = nullptr;
    {
        FullDisk full;
        currency->Gold().SetValue(1234);
        StepFor(PrefSystem::AutoSaveInterval + 0.5);
        PrefSystem::WaitForWrites();
        StepFor(0.5);
        notice = Notice();
        ASSERT_NE(notice, nullptr) << "the player is told";
        LocalizationManager* locale = Main::Locale();
        EXPECT_EQ(TextOf(notice, UI_MessagePopup::TITLE),
                  locale->Get(LocaleTable::General, SaveFailureNotice::TITLE_KEY));
        EXPECT_EQ(TextOf(notice, UI_MessagePopup::DESC),
                  locale->Get(LocaleTable::General, SaveFailureNotice::DESC_KEY));
        EXPECT_EQ(Logs().Count("[PrefIO] Serialize Error: "), 1);
        EXPECT_TRUE(Logs().Contains("File too large"));
    }
    // The picture needs a disk that takes it.
    EXPECT_TRUE(h->Screenshot(ShotPath("save_failure_notice.png")));
    {
        FullDisk full;
        // Dismissed, the game plays on; the retries fail quietly and the record stays marked.
        notice->Close();
        StepFor(3 * PrefSystem::AutoSaveInterval);
        PrefSystem::WaitForWrites();
        StepFor(0.1);
        EXPECT_EQ(Notice(), nullptr) << "said once";
        EXPECT_EQ(Logs().Count("[PrefIO] Serialize Error: "), 1);
        // An auto-save may have started in the last frames: its failed write marks the record again.
        PrefSystem::WaitForWrites();
        EXPECT_TRUE(PrefSystem::IsDirty(CurrencyPrefs::KEY));
        currency->Gold().SetValue(1235);
    }
    StepFor(PrefSystem::AutoSaveInterval + 0.5);
    PrefSystem::WaitForWrites();
    EXPECT_FALSE(PrefSystem::IsWriteFailing());
    EXPECT_TRUE(Logs().Contains("[PrefSystem] The records are written again."));
    EXPECT_EQ(PrefIO::Deserialize<CurrencyPrefs>(CurrencyPrefs::KEY).record->Gold().Value(), 1235);
}

} // namespace

// The settings popup on the board: switches, the hidden developer entry, the policy pages, the support mail
// and the play information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Prefs/OrderPrefs.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "features/FeatureUi.h"
#include "features/settings/Feedback.h"
#include "features/settings/UI_Setting.h"
#include "features/settings/UI_Setting_PlayInfo.h"
#include "features/settings/UI_Setting_Privacy.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "tests/scenario/features/BoardPopupScenario.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UI_Toggle.h"
#ifdef QH_DEV_PANEL
#include "features/dev/UI_DevPassword.h"
#endif

namespace {

// Opens the settings over the board and works them by real taps on object paths or by calling
// their handlers directly. Results are read where they end up: in stored keys, opened links, live
// toasts, game events and the current locale. The device language and the game's language are
// separate inputs: the policy pages and the mail subject follow the first, the popup's own texts
// the second.
class SettingScenario : public BoardPopupScenario {
protected:
    UI_Setting* OpenSettings() {
        UI_Setting::Open();
        StepFor(0.6);
        return Main::UI()->GetPopup<UI_Setting>();
    }
    // The search can also return toasts that are not showing, so those that are inactive, or under
    // an inactive parent, are left out.
    static std::vector<UI_ToastMessage*> Toasts() {
        std::vector<UI_ToastMessage*> live;
        for (UI_ToastMessage* t : eng::GameObject::FindObjectsOfType<UI_ToastMessage>())
            if (t->GetGameObject()->ActiveInHierarchy()) live.push_back(t);
        return live;
    }
    // Calling back() on an empty vector is undefined, so an empty string stands for no link opened
    // yet.
    static std::string LastUrl() {
        const std::vector<std::string> urls = eng::Platform::OpenedUrls();
        return urls.empty() ? std::string() : urls.back();
    }
};

TEST_F(SettingScenario, TheSwitchesShowTheStoredStateWithoutChangingIt) {
    AudioManager* audio = Main::Audio();
    // One switch is stored off and the other on, so a popup that showed the same state for both,
    // or wrote its own state back on opening, would fail.
    audio->SetOnBGM(false);
    audio->SetOnVibe(true);
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    auto* music = Utilities::FindChild<UI_Toggle>(settings, "toggle_BGM");
    auto* vibe = Utilities::FindChild<UI_Toggle>(settings, "toggle_Vibe");
    EXPECT_FALSE(music->IsOn());
    EXPECT_TRUE(vibe->IsOn());
    EXPECT_FALSE(audio->OnBGM());
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(eng::KeyValueStore::GetInt("SettingBGM", -1), 0);
    Shot("settings");
    // A tap switches and stores it.
    ASSERT_TRUE(h->TapObject("UI_Setting/Popup/Row_BGM/toggle_BGM").Ok());
    EXPECT_TRUE(audio->OnBGM());
    EXPECT_EQ(eng::KeyValueStore::GetInt("SettingBGM", -1), 1);
}

TEST_F(SettingScenario, SwitchingTheMergeHintOffSaysSoAboveTheSettingsAndDropsTheSelection) {
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    int deselected = 0;
    // Only the address of this local matters: it is the key for adding and removing the handler.
    // The value 0 is not used.
    const int id = 0;
    // The comparison adds 1 for a null item and 0 for any other, so only events that clear the
    // selection are counted.
    GameEvents::OnItemSelect.Add(&id, [&](ItemObject* item) { deselected += item == nullptr; });
    settings->OnToggleMerge(false);
    // Removed before the first ASSERT, which could leave the test early while the handler still
    // refers to the local counter.
    GameEvents::OnItemSelect.Remove(&id);
    EXPECT_FALSE(Main::Audio()->OnMergeAlert());
    EXPECT_GE(deselected, 1);
    const std::vector<UI_ToastMessage*> toasts = Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(TextOf(toasts[0], UI_ToastMessage::MESSAGE), FeatureUi::General("btn_merge_guide_off"));
    // A higher sorting order draws on top, so the message is not hidden behind the popup that
    // caused it.
    EXPECT_GT(toasts[0]->GetCanvas()->SortingOrder(), settings->GetCanvas()->SortingOrder());
}

#ifdef QH_DEV_PANEL
TEST_F(SettingScenario, TheTwentySecondTapOnTheVersionOpensTheKeypad) {
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // The second round shows that opening the keypad resets the counter: again 21 taps do nothing
    // and the next one opens it. Without the reset, the second round would not need the full
    // count.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int tap = 0; tap < 21; ++tap)
            settings->OnClickVersion();
        EXPECT_EQ(Main::UI()->GetPopup<UI_DevPassword>(), nullptr);
        settings->OnClickVersion();
        UI_DevPassword* keypad = Main::UI()->GetPopup<UI_DevPassword>();
        ASSERT_NE(keypad, nullptr);
        keypad->Close();
        StepFor(0.5);
    }
    // A fresh look starts from zero.
    for (int tap = 0; tap < 10; ++tap)
        settings->OnClickVersion();
    settings->Set();
    EXPECT_EQ(settings->ClickCount(), 0);
    // The taps above call the handler directly. This one goes through the screen and shows that
    // the version text is wired to the same counter.
    ASSERT_TRUE(h->TapObject("UI_Setting/Popup/text_version").Ok());
    EXPECT_EQ(settings->ClickCount(), 1);
}
#else
// 50 taps are well past the 22 that open the keypad in a developer build. The single popup left is
// the settings popup itself.
TEST_F(SettingScenario, AReleaseBuildHasNoDeveloperEntry) {
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    for (int tap = 0; tap < 50; ++tap)
        settings->OnClickVersion();
    StepFor(0.5);
    EXPECT_EQ(Main::UI()->OpenPopups().size(), 1u);
}
#endif

TEST_F(SettingScenario, PagesAndTheMailFollowTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* region;
        const char* suffix;
        const char* subject;
    };
    // German has no page or subject of its own and gets the English ones. Both Chinese rows open
    // the English pages, but the region picks the subject: TW gives the traditional text and CN
    // the simplified one.
    const Case cases[] = {
        {"ja", "JP", "-jp", "[Quillhaven] お問い合わせ"}, {"de", "DE", "-en", "[Quillhaven] Inquiry"},
        {"ko", "KR", "-kr", "[Quillhaven] 문의하기"},     {"zh", "TW", "-en", "[Quillhaven] 咨詢"},
        {"zh", "CN", "-en", "[Quillhaven] 咨询"},
    };
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(h->TapObject("UI_Setting/Popup/btn_PrivacyPolicy").Ok());
    StepFor(0.6);
    UI_Setting_Privacy* privacy = Main::UI()->GetPopup<UI_Setting_Privacy>();
    ASSERT_NE(privacy, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set while the page is already open, so the links must be built at the click and not when
        // the popup opens.
        eng::Platform::SetLanguageOverride(c.language);
        eng::Platform::SetRegionOverride(c.region);
        privacy->OnClickPrivacyPolicy();
        EXPECT_EQ(LastUrl(), std::string("https://quillhaven.example/privacy") + c.suffix);
        privacy->OnClickTerms();
        EXPECT_EQ(LastUrl(), std::string("https://quillhaven.example/terms") + c.suffix);
        EXPECT_EQ(Feedback().GetLocalizedSubject(), c.subject);
    }
}

TEST_F(SettingScenario, TheSupportMailEscapesEveryValueAndCarriesNoAdvertisingId) {
    // Stored first so that the mail could pick it up; the search for it in the finished link would
    // prove nothing otherwise.
    eng::KeyValueStore::SetString("ad_id", "ad-1234-5678");
    // The id holds the characters that would break a mail link if left raw: &, =, ?, #, %, a
    // newline and a space.
    eng::Platform::SetSocialUserId("player&x=1?y#2%3\nnext line");
    Prefs::Get<OrderPrefs>()->SetCurrentWave(3);
    Prefs::Get<OrderPrefs>()->SetCurrentOrderIdx(12);
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(h->TapObject("UI_Setting/Popup/btn_Mail").Ok());
    const std::string link = LastUrl();
    const std::string head = "mailto:support@quillhaven.example?subject=";
    ASSERT_EQ(link.substr(0, head.size()), head);
    const std::string rest = link.substr(head.size());
    // The marker is six characters long, so body + 6 below is where the body's value starts.
    // Joining the parts on both sides of it leaves only escaped values to scan.
    const size_t body = rest.find("&body=");
    ASSERT_NE(body, std::string::npos);
    // The only "?" and "&" are the link's own; the values' characters are all escaped.
    for (char c : rest.substr(0, body) + rest.substr(body + 6))
        EXPECT_TRUE(std::string("?&#\n =+").find(c) == std::string::npos) << c;
    EXPECT_NE(rest.find("player%26x%3D1%3Fy%232%253%0Anext%20line"), std::string::npos);
    // Unescaped, this reads "Status Code: 00003_000_00012". Wave 3 and order index 12 are each
    // padded with zeros to five digits.
    EXPECT_NE(rest.find("Status%20Code%3A%2000003_000_00012"), std::string::npos);
    EXPECT_EQ(link.find("ad-1234-5678"), std::string::npos);
    // The escaped form of two newlines followed by three equals signs.
    EXPECT_EQ(rest.find("%0A%0A%3D%3D%3D") != std::string::npos, true)
        << "a blank line before the device block";

    struct Escape {
        const char* text;
        const char* escaped;
    };
    // A space becomes %20 and not a plus sign, and a percent sign is itself escaped, so "100%"
    // gives "100%25". Text outside ASCII is escaped byte by byte in UTF-8: each of the two Korean
    // letters has three bytes, which gives six escapes.
    const Escape escapes[] = {{"a b", "a%20b"},
                              {"a+b", "a%2Bb"},
                              {"100%", "100%25"},
                              {"x&y", "x%26y"},
                              {"문의", "%EB%AC%B8%EC%9D%98"}};
    for (const Escape& e : escapes)
        EXPECT_EQ(Feedback::EscapeURL(e.text), e.escaped);
}

TEST_F(SettingScenario, ThePlayInformationShowsTheStatusKey) {
    Prefs::Get<OrderPrefs>()->SetCurrentWave(3);
    Prefs::Get<OrderPrefs>()->SetCurrentOrderIdx(12);
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(h->TapObject("UI_Setting/Popup/btn_PlayInfo").Ok());
    StepFor(0.6);
    auto* info = Main::UI()->GetPopup<UI_Setting_PlayInfo>();
    ASSERT_NE(info, nullptr);
    // The same wave and order index as in the support mail give the same key, so what a player
    // reads here matches the mail.
    EXPECT_EQ(TextOf(info, "text_Key"), "00003_000_00012");
    EXPECT_EQ(TextOf(info, "text_Social"), eng::Platform::SocialUserId());
    EXPECT_EQ(TextOf(info, "text_StartDate").size(), 10u);
    Shot("settings_play_info");
}

TEST_F(SettingScenario, ALocaleOutsideTheListFallsBackToEnglish) {
    // The index is the position in the language list: 0 is Korean, 1 English, 2 Japanese and 4
    // traditional Chinese. An unknown code and an empty one both give 1.
    EXPECT_EQ(UI_Setting::LocaleIndex("ja"), 2);
    EXPECT_EQ(UI_Setting::LocaleIndex("zh-TW"), 4);
    EXPECT_EQ(UI_Setting::LocaleIndex("de"), 1);
    EXPECT_EQ(UI_Setting::LocaleIndex(""), 1);
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    int redraws = 0;
    const int id = 0;
    GameEvents::OnLanguageChange.Add(&id, [&] { ++redraws; });
    settings->OnLanguageChange(9);
    settings->OnLanguageChange(-1);
    EXPECT_EQ(Main::Locale()->LocaleCode(), "en");
    settings->OnLanguageChange(2);
    GameEvents::OnLanguageChange.Remove(&id);
    EXPECT_EQ(Main::Locale()->LocaleCode(), "ja");
    // One event for each of the three calls. The call with -1 counts too, although the locale was
    // already English after the call with 9.
    EXPECT_EQ(redraws, 3);
}

TEST_F(SettingScenario, TheLanguageListSwitchesTheGameAndEveryOpenText) {
    UI_Setting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    eng::Dropdown* languages = settings->LanguageDropdown();
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(languages->Options().size(), UI_Setting::localeNames.size());
    EXPECT_EQ(languages->Value(), UI_Setting::LocaleIndex("en"));
    EXPECT_EQ(TextOf(settings, "Title"), "<none>") << "the title is a fixed label";
    ASSERT_TRUE(h->TapObject("UI_Setting/Popup/Row_Language/Language/languageDropdown").Ok());
    h->Step();
    ASSERT_TRUE(languages->IsExpanded());
    Shot("settings_languages");
    // The open list hangs under the blocker and not under the dropdown's own row, hence the
    // different path. Item 0 is Korean.
    ASSERT_TRUE(
        h->TapObject(std::string("UI_Setting/") + eng::Dropdown::BLOCKER_NAME + "/Dropdown List/Item 0")
            .Ok());
    h->Step();
    EXPECT_FALSE(languages->IsExpanded());
    EXPECT_EQ(Main::Locale()->LocaleCode(), "ko");
    const eng::Text* title = Utilities::FindChild<eng::Text>(settings, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "설정");
    // Opening again shows the chosen language.
    settings->Close();
    StepFor(0.5);
    // The popup and its dropdown are fetched anew after the reopening, and the selected index must
    // come from the current locale, 0 for Korean.
    settings = OpenSettings();
    EXPECT_EQ(settings->LanguageDropdown()->Value(), 0);
    Shot("settings_korean");
}

} // namespace

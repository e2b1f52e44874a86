/*
 * Drives the preference store through whole runs: initialize with settings, get objects by key,
 * change them, save, and compare the bytes on disk, the log and what a restarted store reads back.
 * Restart forgets the memory and keeps the files, so a Get after it shows what was really stored.
 * Files that the store would not produce itself are built from the Mirror types or from raw bytes,
 * and saved files are opened again through StoredPlayerFile. A change reaches the disk when its
 * file has been loaded and is marked or the save is forced, which is why many cases differ just in
 * who sets the mark. The last two cases check the settings reader alone.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/Preference/PreferenceController.h"
#include "data/Preference/PreferenceLibrary.h"
#include "data/Preference/PreferenceService.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/serial/Aes.h"
#include "engine/serial/NrbfClass.h"
#include "tests/game/data/Preference/PreferenceFixture.h"

namespace preftest {
namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

const std::string FILE_NAME = PlayerPrefs::FILE;

/// Stand-ins with the store's stream names, to write files the store itself would not write.
struct MirrorContainer {
    // The stream is matched by the class and field names in the descriptor, so those strings have
    // to equal the store's own, while the C++ member names are free.
    int32_t hash = 0;
    std::string json;
    static const eng::NrbfClass<MirrorContainer>& NrbfDescribe() {
        static const auto c =
            eng::NrbfClass<MirrorContainer>("Halvmark.Preference.PreferenceContainer", PREFERENCE_LIBRARY)
                .Field("_hash", &MirrorContainer::hash)
                .Field("_json", &MirrorContainer::json);
        return c;
    }
};
// Writes the containers twice, once as an array and once as a list, because the store's graph has
// both. Filling them with the same pointers makes both refer to the same objects.
struct MirrorService {
    std::vector<std::shared_ptr<MirrorContainer>> array;
    std::vector<std::shared_ptr<MirrorContainer>> list;
    PreferenceSettingSO::PreferenceFileInfo info;
    static const eng::NrbfClass<MirrorService>& NrbfDescribe() {
        static const auto c =
            eng::NrbfClass<MirrorService>("Halvmark.Preference.PreferenceService", PREFERENCE_LIBRARY)
                .Field("_prefContainers", &MirrorService::array, eng::NrbfAsArray{})
                .Field("_prefContainerList", &MirrorService::list)
                .Field("<Info>k__BackingField", &MirrorService::info);
        return c;
    }
};

// A view of the 16 key bytes without the terminating zero. It points into a string literal, so it
// stays valid after the return.
std::span<const uint8_t> Key() {
    return {reinterpret_cast<const uint8_t*>(TEST_KEY), 16};
}

// The key also serves as the initialization vector, and StoredPlayerFile deciphers with the same
// pair; the two have to stay alike.
Bytes Encipher(const Bytes& plain) {
    return eng::Aes::Encrypt128Cbc(plain, Key(), Key()).Value();
}

Bytes AsBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// A plain player file whose containers hold these (key, JSON text) pairs.
void WritePlayerFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    MirrorService service;
    service.info = {FILE_NAME, false};
    for (const auto& [key, json] : entries)
        service.array.push_back(
            std::make_shared<MirrorContainer>(MirrorContainer{PreferenceContainer::ComputeHash(key), json}));
    // Copies the pointers and not the containers, so array and list share each entry as in a file
    // written by the store.
    service.list = service.array;
    // ASSERT_TRUE returns from the function it stands in and so needs a void one; StoredPlayerFile
    // returns a value and therefore uses EXPECT_TRUE.
    ASSERT_TRUE(eng::Files::WriteAtomic(FILE_NAME, eng::NrbfSerialize(service).Value()).Ok());
}

/// The service stored in the player file (deciphered first when asked).
PreferenceService StoredPlayerFile(bool encrypted) {
    Bytes bytes = ReadData(FILE_NAME);
    if (encrypted) bytes = eng::Aes::Decrypt128Cbc(bytes, Key(), Key()).Value();
    auto service = eng::NrbfDeserialize<PreferenceService>(bytes);
    EXPECT_TRUE(service.Ok()) << service.Error();
    return service.Ok() ? service.Value() : PreferenceService{};
}

// Saves go to a writer thread by default, so a test that looked at the disk right after SaveAll
// could still see the old state.
void SaveAllAndWait(bool force = false) {
    Prefs::SaveAll(force);
    PreferenceController::WaitForWrites();
}

TEST_F(PreferenceStoreTest, ContainersRoundTripThroughTheFile) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "enciphered" : "plain");
        // The second round expects cipher text, so the plain file of the first round must be gone
        // before the store starts again.
        eng::Files::Delete(FILE_NAME);
        eng::LogCapture logs;
        Restart(PlayerFileSettings(encrypt));
        auto player = Prefs::Get<PlayerPrefs>("player");
        ASSERT_TRUE(player);
        // A plain member marks nothing. The name gets saved because the object is turned into JSON
        // at the save, which the coins write below makes due.
        player->name = "Mina";
        player->coins.SetValue(42); // marks the file through its parent
        SaveAllAndWait();

        const Bytes file = ReadData(FILE_NAME);
        ASSERT_FALSE(file.empty());
        if (encrypt) {
            // AES in CBC mode writes whole 16-byte blocks, so the length is a multiple of 16.
            EXPECT_EQ(file.size() % 16, 0u);
            EXPECT_NE(file[0], 0) << "an enciphered file does not start with the graph's header";
        } else {
            EXPECT_EQ(file[0], 0) << "a plain file is the graph itself";
        }
        const PreferenceService stored = StoredPlayerFile(encrypt);
        ASSERT_EQ(stored.Containers().size(), 1u);
        ASSERT_EQ(stored.ContainerList().size(), 1u);
        EXPECT_EQ(stored.Containers()[0].get(), stored.ContainerList()[0].get())
            << "the array and the list refer to the same container";
        // The hash of "player" is pinned as a number because stored files carry the hash and not
        // the key: a different hash function would no longer find existing entries.
        EXPECT_EQ(stored.Containers()[0]->Hash(), 1875821083);
        EXPECT_EQ(stored.Containers()[0]->JsonText(), R"({"coins":{"Value":42},"name":"Mina"})");
        EXPECT_EQ(stored.Info().PreferenceFileName, FILE_NAME);
        EXPECT_EQ(stored.Info().IsEncrypt, encrypt);

        // Forgets the live object, so the next Get has to build one from the file.
        Restart(PlayerFileSettings(encrypt));
        auto back = Prefs::Get<PlayerPrefs>("player");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->coins.Value(), 42);
        EXPECT_EQ(back->coins.VisualValue(), 42);
        EXPECT_EQ(back->name, "Mina");
        // Read back, the value has no parent: its change marks no file.
        EXPECT_EQ(back->coins.Parent(), nullptr);
        // The value becomes 50 in memory, but without a parent nothing marks the file, and the
        // save leaves the bytes with 42 in place.
        back->coins.SetValue(50);
        SaveAllAndWait();
        EXPECT_EQ(ReadData(FILE_NAME), file);
        // The message after << is evaluated when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(logs.Errors().empty()) << logs.Errors().front().text;
        for (const eng::LogLine& line : logs.Lines())
            EXPECT_EQ(line.text.find(TEST_KEY), std::string::npos) << "the key is never logged";
    }
}

TEST_F(PreferenceStoreTest, NewKeyIsWrittenOnlyWhenTheFileIsMarked) {
    Prefs::Initialize(PlayerFileSettings(false));
    auto player = Prefs::Get<PlayerPrefs>("player");
    // Get has created a container for a new key, but neither that nor a plain member write marks
    // the file.
    player->name = "unmarked";
    SaveAllAndWait();
    EXPECT_FALSE(DataExists(FILE_NAME));

    // Marks by file name, the way to save changes to members that are not an ObProp.
    Prefs::MarkForSave(FILE_NAME);
    SaveAllAndWait();
    ASSERT_TRUE(DataExists(FILE_NAME));
    EXPECT_EQ(StoredPlayerFile(false).Containers()[0]->JsonText(),
              R"({"coins":{"Value":0},"name":"unmarked"})");

    // The save cleared the mark; a forced save writes anyway.
    eng::Files::Delete(FILE_NAME);
    SaveAllAndWait();
    EXPECT_FALSE(DataExists(FILE_NAME));
    // Nothing changed since the last save, so this write comes from the force flag alone.
    SaveAllAndWait(true);
    EXPECT_TRUE(DataExists(FILE_NAME));
}

TEST_F(PreferenceStoreTest, WithoutWriterThreadsTheSaveWritesAtOnce) {
    Prefs::Initialize(PlayerFileSettings(false, R"("saveUseThread": false, )"));
    Prefs::Get<PlayerPrefs>("player")->coins.SetValue(8);
    // No wait follows on purpose: with saveUseThread off, the file has to be complete when SaveAll
    // returns.
    Prefs::SaveAll(false);
    EXPECT_EQ(StoredPlayerFile(false).Containers()[0]->JsonText(), R"({"coins":{"Value":8},"name":""})");
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheFileMarkedSoTheNextSaveWritesIt) {
    // Both write paths are tried because each has its own moment to learn of the failure: the
    // thread reports later, the direct write at once.
    for (bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "writer thread" : "at once");
        Restart(PlayerFileSettings(false, threads ? "" : R"("saveUseThread": false, )"));
        // Each round stores its own number, 41 or 42, so a file left from the other round could
        // not pass the check.
        Prefs::Get<PlayerPrefs>("player")->coins.SetValue(threads ? 41 : 42);
        // A folder in the file's place makes replacing it fail.
        const std::string blocker = _data.Path() + "/" + FILE_NAME;
        // The target path itself becomes a folder, and one with content, so a file cannot be
        // renamed over it.
        std::filesystem::create_directories(blocker + "/blocker");
        eng::LogCapture logs;
        SaveAllAndWait();
        // Runs whatever the writer thread left for the main thread, so the log and the mark are
        // settled before they are checked.
        eng::MainThreadQueue::Default().Drain();
        EXPECT_TRUE(logs.Contains("[PreferenceFileIO] Serialize Error: "));

        std::filesystem::remove_all(blocker);
        // No value changes between the two saves, so a file appearing now proves that the mark
        // survived the failed write.
        SaveAllAndWait();
        ASSERT_TRUE(DataExists(FILE_NAME)) << "still marked after the failure";
        EXPECT_EQ(StoredPlayerFile(false).Containers()[0]->JsonText(),
                  threads ? R"({"coins":{"Value":41},"name":""})" : R"({"coins":{"Value":42},"name":""})");
        eng::Files::Delete(FILE_NAME);
    }
}

TEST_F(PreferenceStoreTest, SaveOfAFileNeverLoadedLeavesItUntouched) {
    // The text is no valid graph, so an attempt to load it would log an error, which the last
    // check would catch.
    ASSERT_TRUE(eng::Files::WriteAtomic(FILE_NAME, std::string_view("stored before this run")).Ok());
    eng::LogCapture logs;
    Prefs::Initialize(PlayerFileSettings(false));
    // The file is both marked and forced, and still not written: no Get has loaded it, and saving
    // an empty store over it would lose its contents.
    Prefs::MarkForSave(FILE_NAME);
    SaveAllAndWait(true);
    EXPECT_EQ(eng::Files::ReadText(FILE_NAME).Value(), "stored before this run");
    EXPECT_TRUE(logs.Errors().empty()) << "the file was never read";
}

TEST_F(PreferenceStoreTest, KeysFindTheirContainerAndCollidingKeysShareOne) {
    eng::LogCapture logs;
    Prefs::Initialize(PlayerFileSettings(false));
    auto first = Prefs::Get<PlayerPrefs>("player");
    // Equal pointers mean that callers share one live object per key, so a change through one is
    // seen by the others.
    EXPECT_EQ(Prefs::Get<PlayerPrefs>("player"), first);
    EXPECT_EQ(Prefs::Get<PlayerPrefs>(FILE_NAME, "player"), first);

    // A precondition of the case: the two keys must really collide, or the checks below would
    // prove nothing.
    ASSERT_EQ(PreferenceContainer::ComputeHash("key1890198"), PreferenceContainer::ComputeHash("key3600449"));
    auto collided = Prefs::Get<PlayerPrefs>("key1890198");
    EXPECT_NE(collided, first);
    // Containers are found by hash alone, so the second key gets the object made for the first
    // instead of a new one.
    EXPECT_EQ(Prefs::Get<PlayerPrefs>("key3600449"), collided);

    // The key already holds a PlayerPrefs. Asking for another class gives null and a log line, and
    // the existing object is not replaced.
    EXPECT_EQ((Prefs::Get<OptionPrefs>(FILE_NAME, "player")), nullptr);
    EXPECT_TRUE(
        logs.Contains("[PreferenceController] The object of key 'player' in 'player.pref' is of another"));

    SaveAllAndWait(true);
    // One container for "player" and one shared by the colliding keys; the refused request added
    // none.
    EXPECT_EQ(StoredPlayerFile(false).Containers().size(), 2u);
}

TEST_F(PreferenceStoreTest, DuplicateFileNameRegistersOnceAndWarnsOnce) {
    Strings loaded;
    // Subscribed before Initialize, because autoLoad raises the loaded event during that call.
    Prefs::SubscribeToDataLoaded(this, [&](const std::string& name) { loaded.push_back(name); });
    eng::LogCapture logs;
    Prefs::Initialize(SettingsFrom(R"({"autoLoad": true, "preferenceFileInfos": [
        {"preferenceFileName": "a"}, {"preferenceFileName": "a", "isEncrypt": true}, {"preferenceFileName": "b"}]})"));
    EXPECT_EQ(logs.Count("Preference file name is duplicated: a"), 1);
    // The second "a" asks for encryption but is dropped as a duplicate, so "a" loads once and "b"
    // after it still registers.
    EXPECT_EQ(loaded, (Strings{"a", "b"}));
    Prefs::UnsubscribeFromDataLoaded(this);
}

TEST_F(PreferenceStoreTest, WithoutAutoLoadTheFirstGetLoadsTheFile) {
    Strings loaded;
    Prefs::SubscribeToDataLoaded(this, [&](const std::string& name) { loaded.push_back(name); });
    Prefs::Initialize(PlayerFileSettings(false));
    EXPECT_TRUE(Prefs::Initialized());
    // Initialize registers the file without reading it when autoLoad is off.
    EXPECT_TRUE(loaded.empty());
    Prefs::Get<PlayerPrefs>("player");
    // A different key in the same file finds it loaded already, so the event is not raised again.
    Prefs::Get<PlayerPrefs>("other");
    EXPECT_EQ(loaded, (Strings{FILE_NAME}));
}

TEST_F(PreferenceStoreTest, ClearOnSavesNeverReadsTheStoredFile) {
    // The stored 7 and "old" are there to show up if the file were read despite clearOnSaves.
    WritePlayerFile({{"player", R"({"coins":{"Value":7},"name":"old"})"}});
    const Bytes before = ReadData(FILE_NAME);
    eng::LogCapture logs;
    Prefs::Initialize(SettingsFrom(R"({"clearOnSaves": true, "autoLoad": true, "preferenceFileInfos": [
        {"preferenceFileName": "player.pref"}, {"preferenceFileName": "other.pref"}]})"));
    // Each registration clears every file registered so far.
    EXPECT_EQ(logs.Count("[PreferenceController]: Preference file is cleared: player.pref"), 2);
    // Registering player.pref clears it, then registering other.pref clears both, which gives 2
    // and 1.
    EXPECT_EQ(logs.Count("[PreferenceController]: Preference file is cleared: other.pref"), 1);
    auto player = Prefs::Get<PlayerPrefs>("player");
    EXPECT_EQ(player->coins.Value(), 0);
    EXPECT_EQ(ReadData(FILE_NAME), before) << "the stored file stays until the next save";
    player->coins.SetValue(1);
    SaveAllAndWait();
    // The save replaces the old contents: the name is empty, not "old", so nothing was merged from
    // the stored file.
    EXPECT_EQ(StoredPlayerFile(false).Containers()[0]->JsonText(), R"({"coins":{"Value":1},"name":""})");
}

TEST_F(PreferenceStoreTest, UnknownFileNamesAreLoggedExceptByMarkForSave) {
    Prefs::Initialize(PlayerFileSettings(false));
    struct Case {
        const char* operation;
        std::function<void()> call;
        std::string error;
    };
    const Case cases[] = {
        {"Load", [] { Prefs::Load("nope"); }, "Preference file name is not found: nope"},
        {"Save", [] { Prefs::Save("nope", true); }, "Preference file name is not found: nope"},
        {"Get", [] { EXPECT_EQ(Prefs::Get<PlayerPrefs>("nope", "k"), nullptr); },
         "Preference file 'nope' is not registered."},
        {"MarkForSave", [] { Prefs::MarkForSave("nope"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A new capture for each case keeps the count of one error from including those of earlier
        // cases.
        eng::LogCapture logs;
        c.call();
        if (c.error.empty()) {
            // Looks at all lines and not just errors, so even a warning from MarkForSave would
            // fail.
            EXPECT_TRUE(logs.Lines().empty());
        } else {
            ASSERT_EQ(logs.Errors().size(), 1u);
            EXPECT_EQ(logs.Errors()[0].text, c.error);
        }
    }
}

TEST_F(PreferenceStoreTest, SecondInitializeOnlyWarns) {
    Prefs::Initialize(PlayerFileSettings(false));
    // Starts after the first Initialize, so the warning found can come from the second call alone.
    eng::LogCapture logs;
    Prefs::Initialize(SettingsFrom(R"({"preferenceFileInfos": [{"preferenceFileName": "late.pref"}]})"));
    EXPECT_TRUE(logs.ContainsExact("PreferenceService is already initialized."));
    EXPECT_EQ(Prefs::Get<PlayerPrefs>("late.pref", "k"), nullptr) << "the second settings were ignored";
    // The first settings are still in force, so their file keeps working.
    EXPECT_TRUE(Prefs::Get<PlayerPrefs>("player"));
}

TEST_F(PreferenceStoreTest, DamagedFileGivesDefaultsAndIsKeptAsideBeforeTheFirstWrite) {
    // A well-formed graph with the wrong root class, which shows that the reader checks the class
    // and not just the format.
    PreferenceSettingSO::PreferenceFileInfo otherRoot{"x", false};
    struct Case {
        const char* what;
        bool encrypt;
        Bytes bytes;
        Strings errors;
    };
    // Each list gives the beginnings of the expected errors in order. They show the stage that
    // failed: a wrong length is reported by the cipher and then by the file reader, while bytes
    // that decipher well but hold no graph fail in the deserializer.
    const Case cases[] = {
        {"plain bytes that are no graph",
         false,
         AsBytes("hello"),
         {"[PreferenceFileIO] Deserialize Error: "}},
        {"a plain graph of another class",
         false,
         eng::NrbfSerialize(otherRoot).Value(),
         {"[PreferenceFileIO] Deserialize Error: "}},
        {"cipher text of a wrong length",
         true,
         AsBytes("12345"),
         {"[PreferenceEncrypt] DecryptBinary Error: ", "[PreferenceFileIO] Failed to decrypt file: "}},
        {"an empty enciphered file", true, {}, {"[PreferenceFileIO] Failed to decrypt file: "}},
        {"enciphered bytes that are no graph",
         true,
         Encipher(AsBytes("not a graph")),
         {"[PreferenceFileUtility] DeserializeFromBytes Error: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the copy from the previous round, so the .bad file found below was made in this
        // one.
        eng::Files::Delete(FILE_NAME + ".bad");
        ASSERT_TRUE(eng::Files::WriteAtomic(FILE_NAME, c.bytes).Ok());
        eng::LogCapture logs;
        Restart(PlayerFileSettings(c.encrypt));
        auto player = Prefs::Get<PlayerPrefs>("player");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->coins.Value(), 0);
        EXPECT_EQ(player->name, "");
        std::vector<std::string> errors;
        for (const eng::LogLine& line : logs.Errors())
            errors.push_back(line.text);
        // Stops on a different count, because the loop below indexes both lists together.
        ASSERT_EQ(errors.size(), c.errors.size());
        // rfind with position 0 can match at the start alone, so this is a prefix test; the rest
        // of each message may vary.
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
        EXPECT_EQ(ReadData(FILE_NAME), c.bytes) << "reading changes nothing on disk";

        // The first write after the damaged read. It must move the old bytes to .bad before the
        // new file takes their place.
        player->coins.SetValue(3);
        SaveAllAndWait();
        EXPECT_TRUE(logs.Contains("is kept as 'player.pref.bad'"));
        EXPECT_TRUE(DataExists(FILE_NAME + ".bad"));
        EXPECT_EQ(ReadData(FILE_NAME + ".bad"), c.bytes);
        // By now player.pref is a good file holding 3. Keeping it aside again would overwrite the
        // damaged bytes, the one copy left of the old data.
        player->coins.SetValue(4);
        SaveAllAndWait();
        EXPECT_EQ(ReadData(FILE_NAME + ".bad"), c.bytes) << "only the first write keeps the file aside";

        // The replacement is a normal file again: the last value, 4, comes back under the same
        // encryption setting.
        Restart(PlayerFileSettings(c.encrypt));
        EXPECT_EQ(Prefs::Get<PlayerPrefs>("player")->coins.Value(), 4);
    }
}

TEST_F(PreferenceStoreTest, UnreadableJsonGivesANewObjectAndUntouchedContainersKeepTheirText) {
    struct Case {
        const char* json;
        bool logged;
    };
    // The texts fail in different places: the first does not parse, the second has text where
    // coins needs an int, and the third lacks a member that from_json requires. An empty text
    // counts as no object yet and is not logged.
    const Case cases[] = {
        {"{broken", true},
        {R"({"coins":{"Value":"many"},"name":"x"})", true},
        {R"({"name":"no coins"})", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The "other" text is broken as well, but no Get asks for it, so it must neither be parsed
        // nor logged.
        WritePlayerFile({{"player", c.json}, {"other", "{never read"}});
        eng::LogCapture logs;
        Restart(PlayerFileSettings(false));
        auto player = Prefs::Get<PlayerPrefs>("player");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->coins.Value(), 0);
        // A failed read must not leave a half-filled object: the second case has the name "x", yet
        // the result holds the default.
        EXPECT_EQ(player->name, "");
        EXPECT_EQ(logs.Contains("[PreferenceContainer] 객체 JSON 역직렬화 실패: "), c.logged);

        player->coins.SetValue(2);
        SaveAllAndWait();
        const PreferenceService stored = StoredPlayerFile(false);
        ASSERT_EQ(stored.Containers().size(), 2u);
        EXPECT_EQ(stored.Containers()[0]->JsonText(), R"({"coins":{"Value":2},"name":""})");
        // An untouched container is written back with its text as it was, in its old position, so
        // saving one key cannot damage another.
        EXPECT_EQ(stored.Containers()[1]->JsonText(), "{never read");
    }
}

TEST_F(PreferenceStoreTest, EncipheredFileTakesTheCurrentSettingsEntry) {
    MirrorService service;
    // The stored entry names another file and says it is plain, both unlike the current settings.
    // Trusting it would send the next save to elsewhere.pref without encryption.
    service.info = {"elsewhere.pref", false};
    ASSERT_TRUE(eng::Files::WriteAtomic(FILE_NAME, Encipher(eng::NrbfSerialize(service).Value())).Ok());
    Restart(PlayerFileSettings(true));
    Prefs::Get<PlayerPrefs>("player")->coins.SetValue(1);
    SaveAllAndWait();
    EXPECT_FALSE(DataExists("elsewhere.pref"));
    // StoredPlayerFile(true) has to decipher the file first, so this also shows that the save was
    // enciphered.
    EXPECT_EQ(StoredPlayerFile(true).Info().IsEncrypt, true);
}

TEST_F(PreferenceStoreTest, MissingKeyMakesEncipheredFilesFailLoudly) {
    eng::LogCapture logs;
    // SetUp loaded a key; pointing the build settings at a missing file takes it away again before
    // the store restarts.
    BuildSettings::LoadFrom(_data.Path() + "/missing_build_settings.json");
    Restart(PlayerFileSettings(true));
    EXPECT_TRUE(logs.Contains("[BuildSettings] cannot read the build settings"));
    Prefs::Get<PlayerPrefs>("player")->coins.SetValue(1);
    Prefs::SaveAll(false);
    PreferenceController::WaitForWrites();
    EXPECT_TRUE(logs.Contains("[PreferenceEncrypt] EncryptBinary Error: "));
    EXPECT_TRUE(logs.Contains("[PreferenceFileIO] Failed to encrypt file: "));
    // Without a key the save fails as a whole and does not fall back to a plain file.
    EXPECT_FALSE(DataExists(FILE_NAME));
}

TEST(PreferenceSettings, ShippedSettingsAreTheDefaults) {
    // Loads the settings that ship with the game, so a change to them fails here and needs a
    // matching change below.
    auto settings = PreferenceSettingSO::Load();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->SaveUseThread());
    EXPECT_FALSE(settings->ClearOnSaves());
    EXPECT_FALSE(settings->AutoLoad());
    EXPECT_EQ(settings->AutoSaveInterval(), 0.0f);
    EXPECT_TRUE(settings->PreferenceFileInfos().empty());
}

TEST(PreferenceSettings, ReaderTakesEveryFieldAndSkipsNamelessFiles) {
    eng::LogCapture logs;
    // Every value differs from the defaults checked above, so a field that the reader missed would
    // show.
    auto settings = SettingsFrom(R"({"saveUseThread": false, "clearOnSaves": true, "autoLoad": true,
        "autoSaveInterval": 2.5, "preferenceFileInfos": [{"preferenceFileName": "a", "isEncrypt": true},
        {"isEncrypt": true}, {"preferenceFileName": "b"}]})");
    EXPECT_FALSE(settings->SaveUseThread());
    EXPECT_TRUE(settings->ClearOnSaves());
    EXPECT_TRUE(settings->AutoLoad());
    // 2.5 has an exact binary form, so the floats can be compared for equality.
    EXPECT_EQ(settings->AutoSaveInterval(), 2.5f);
    // Three entries are given and the nameless one is dropped, so "b" moves up to index 1, where
    // its missing isEncrypt reads as false.
    ASSERT_EQ(settings->PreferenceFileInfos().size(), 2u);
    EXPECT_EQ(settings->PreferenceFileInfos()[0].PreferenceFileName, "a");
    EXPECT_TRUE(settings->PreferenceFileInfos()[0].IsEncrypt);
    EXPECT_FALSE(settings->PreferenceFileInfos()[1].IsEncrypt);
    EXPECT_TRUE(logs.Contains("a preference file entry has no name"));
}

} // namespace
} // namespace preftest

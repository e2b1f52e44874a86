/*
 * Follows records through their whole path to disk and back: snapshot to an object graph, graph to
 * bytes, bytes through AES to a file, and the reverse after Restart. It compares graphs before and
 * after, has the openssl program decipher a file, and feeds the loader damaged, foreign or loosely
 * formed files. Damage must end in default values, with the old file set aside once the record is
 * next written. Tests change records or files, save with LoseFocusAndWait or SaveAll, and fetch
 * the records again after each Restart.
 */
#include <filesystem>
#include <functional>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>

#include "data/Prefs/BuildSettings.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/PrefEncrypt.h"
#include "data/Prefs/PrefIO.h"
#include "data/Prefs/PrefTypes.h"
#include "engine/assets/AssetRoots.h"
#include "engine/base/Files.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"
#include "tests/game/data/Prefs/RecordFill.h"

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

/// The record's object graph as the registry would save it now.
Bytes PlainOf(const std::string& key) {
    // The key must belong to a registered record, since both lookups are used directly.
    PrefData* record = PrefSystem::Find(key);
    eng::NrbfGraph graph;
    // An empty text means success. On failure the test is marked as failed and empty bytes are
    // returned, so a loop over the keys can go on.
    const std::string error = FindPrefType(key)->snapshot(*record, graph);
    EXPECT_EQ(error, "") << key;
    if (!error.empty()) return {};
    auto bytes = eng::NrbfWriter::Write(graph);
    EXPECT_TRUE(bytes.Ok()) << key << ": " << bytes.Error();
    return bytes.Ok() ? bytes.Value() : Bytes{};
}

std::string Hex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        // The high half comes first, so 0xA5 gives a5, the form the openssl program expects for
        // its key arguments.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

/// Runs a program with these arguments (no shell); its exit status, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& args) {
    // Holds pointers into the strings of args, so args must outlive the call and must have at
    // least one entry. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Waits for the child to end, so its output file is complete when the caller reads it.
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// AES-128-CBC with the save key, padding as asked (to build cipher texts the game would never write).
Bytes RawEncrypt(const Bytes& plain, bool pad) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    auto key = PrefEncrypt::KeyBytes();
    // The key bytes serve as the initialisation vector too. Both must match what the game uses, or
    // the loader could not decipher the first block.
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), key.data());
    // Set after the initialisation, which prepares the context. Without padding, the plain length
    // must be a multiple of 16.
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    // Padding adds at most one block of 16 bytes; the surplus is cut off at the end.
    Bytes out(plain.size() + 16);
    int len = 0;
    int total = 0;
    EVP_EncryptUpdate(ctx, out.data(), &len, plain.data(), int(plain.size()));
    total = len;
    // Writes the last block behind the bytes already produced. For empty input with padding this
    // is the entire output: 16 bytes.
    EVP_EncryptFinal_ex(ctx, out.data() + total, &len);
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(total));
    return out;
}

/// The order record as an older or hand-edited file may hold it: a null order, an unknown member, no wave.
struct LooseOrderPrefs {
    std::vector<std::shared_ptr<OrderData>> _savedOrders;
    int32_t _bonus = 0;
    static const eng::NrbfClass<LooseOrderPrefs>& NrbfDescribe() {
        // The class and library names are those of the real record, so the loader takes the file
        // for an OrderPrefs. Just the two fields listed here are written, which is how the wave
        // comes to be absent.
        static const auto c = eng::NrbfClass<LooseOrderPrefs>("OrderPrefs", GAME_LIBRARY)
                                  .Field("_savedOrders", &LooseOrderPrefs::_savedOrders)
                                  .Field("_bonus", &LooseOrderPrefs::_bonus);
        return c;
    }
};

/// The board record with a null cell.
struct LooseBoardPrefs {
    std::map<std::string, std::shared_ptr<CellData>> _cells;
    static const eng::NrbfClass<LooseBoardPrefs>& NrbfDescribe() {
        // Carries the real record's name as well, so that a null cell can be put into a file that
        // OrderPrefs' neighbour BoardPrefs will load.
        static const auto c = eng::NrbfClass<LooseBoardPrefs>("BoardPrefs", GAME_LIBRARY)
                                  .Field("_cells", &LooseBoardPrefs::_cells);
        return c;
    }
};

// Adds to the common fixture the return to valid build settings, which are shared by the whole
// process and would otherwise leak from one test into the next.
class PrefFileTest : public PrefsTest {
protected:
    void TearDown() override {
        // Runs even when a test stops early at a failed assertion, and before the base teardown,
        // so the valid key is back by then.
        BuildSettings::LoadFrom(eng::AssetRoots::ShippedPath(BuildSettings::FILE));
        PrefsTest::TearDown();
    }
    Bytes FileBytes(const std::string& key) { return ReadBytes(FileOf(key)); }
};

TEST_F(PrefFileTest, EveryRecordRoundTripsThroughItsFileWithAllItsSavedFields) {
    FillEveryRecord();
    std::map<std::string, Bytes> before;
    for (const std::string& key : PrefSystem::PrefKeys()) {
        before[key] = PlainOf(key);
        // A record left at its defaults would pass the comparison below even if its file were
        // never read.
        EXPECT_TRUE(PrefSystem::IsDirty(key)) << key << " was not changed by the fill";
    }
    LoseFocusAndWait();
    Restart();
    // The text after the check is evaluated only when it fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(h->Logs().Errors().empty()) << h->Logs().Errors().front().text;
    for (const std::string& key : PrefSystem::PrefKeys()) {
        EXPECT_TRUE(Exists(FileOf(key))) << key;
        EXPECT_EQ(PlainOf(key), before[key]) << key << " read back differently";
        // Loading must not mark a record, or each start would write all files again.
        EXPECT_FALSE(PrefSystem::IsDirty(key)) << key;
    }
}

TEST_F(PrefFileTest, ReadBackRecordsKeepIdentityOrderAndNulls) {
    FillEveryRecord();
    LoseFocusAndWait();
    Restart();

    BoardPrefs* board = Prefs::Get<BoardPrefs>();
    auto a = board->GetCell(0, 1);
    auto b = board->GetCell(6, 8);
    ASSERT_TRUE(a && b && a->itemData);
    // Compares pointers, not contents: the graph stores the shared item once and both cells refer
    // to it. Writing it out twice would give equal but separate items.
    EXPECT_EQ(a->itemData, b->itemData) << "an item reached twice is one object again";
    EXPECT_EQ(a->itemData->originItemData->battery->count, 220u);
    EXPECT_EQ(a->itemData->bubbleData->bubbleType, BubbleType::Ad);
    // This cell was saved without lock data and must not be given any from the starting board.
    EXPECT_FALSE(board->GetCell(2, 3)->unlockData);
    EXPECT_TRUE(board->IsBottomRowUnlocked());

    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    EXPECT_EQ(storage->Pop(), (IntPair{5, 1}));
    EXPECT_EQ(storage->Pop(), (IntPair{12, 3}));

    // 9 before 2 shows that the stored order is kept and not sorted.
    EXPECT_EQ(Prefs::Get<CustomerQuestPrefs>()->GetActiveQuests(), (std::vector<int>{9, 2}));

    IAPPrefs* iap = Prefs::Get<IAPPrefs>();
    EXPECT_EQ(iap->TotalPurchaseCurrency().ToString(), "4.49");
    const PurchaseInfo* level = iap->GetPurchaseInfo("xqr_pass_level_0");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->CancelDate().has_value()) << "a null date stays null";
    // The counterpart of the null date above: a date that was set must come back as well.
    EXPECT_TRUE(iap->GetPurchaseInfo("xqr_dia_1")->CancelDate().has_value());

    // A new record starts with chapter 1 in view, so code running after a load has to expect 0
    // here.
    EXPECT_EQ(Prefs::Get<MetaPrefs>()->ViewingChapter(), 0u) << "not saved: 0 after a load";
    EXPECT_EQ(Prefs::Get<MetaPrefs>()->FrontierChapter(), 2u);
}

TEST_F(PrefFileTest, MissingUnknownAndNullMembersReadAsEmptyWithoutFailing) {
    LooseOrderPrefs orders;
    // The null stands first, so the valid order has to move to index 0 when the null is dropped.
    orders._savedOrders = {nullptr, std::make_shared<OrderData>()};
    orders._savedOrders[1]->property = std::make_shared<OrderProperty>();
    orders._savedOrders[1]->property->orderNum = 6;
    orders._bonus = 3;
    // Enciphered as the game does it, so the file takes the normal loading path and just its
    // contents are unusual.
    WriteBytes(FileOf("OrderPrefs"), *PrefEncrypt::Encrypt(eng::NrbfSerialize(orders).Value()));
    LooseBoardPrefs board;
    board._cells["6_2"] = nullptr;
    WriteBytes(FileOf("BoardPrefs"), *PrefEncrypt::Encrypt(eng::NrbfSerialize(board).Value()));
    Restart();
    EXPECT_TRUE(h->Logs().Errors().empty());

    OrderPrefs* read = Prefs::Get<OrderPrefs>();
    ASSERT_EQ(read->Orders().size(), 1u) << "the null order is dropped";
    EXPECT_EQ(read->Orders()[0]->property->orderNum, 6);
    EXPECT_EQ(read->CurrentWave(), 0) << "a member the file lacks reads as zero";
    auto cell = Prefs::Get<BoardPrefs>()->GetCell(6, 2);
    ASSERT_TRUE(cell) << "a null cell counts as not saved";
    // GetCell falls back to the starting board, which has an item at this position.
    EXPECT_TRUE(cell->HasItem());
}

TEST_F(PrefFileTest, SavedValuesBelongToTheirRecordAfterReadingAndForgetTheirSubscribers) {
    int calls = 0;
    Prefs::Get<CurrencyPrefs>()->Gold().OnValueChanged.Add(this, [&](int64_t) { ++calls; });
    // Raises the single call counted at the end; the change made after the restart must not reach
    // this handler.
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(1234);
    LoseFocusAndWait();
    Restart();
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    EXPECT_EQ(currency->Gold().OnValueChanged.Count(), 0u);
    // The link to the record is not just a detail: through it SetValue marks the right record, as
    // checked below.
    EXPECT_EQ(currency->Gold().Parent(), currency);
    EXPECT_EQ(currency->Gold().DisplayValue(), 1234);
    currency->Gold().SetValue(1);
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));
    EXPECT_EQ(calls, 1);
}

TEST_F(PrefFileTest, FilesHoldOnlyTheCipherTextOfThePaddedLength) {
    FillEveryRecord();
    Prefs::SaveAll(true);
    PrefSystem::WaitForWrites();
    for (const std::string& key : PrefSystem::PrefKeys()) {
        const Bytes plain = PlainOf(key);
        const Bytes file = FileBytes(key);
        // Padding adds 1 to 16 bytes. 100 bytes are filled up to 112, and 96, already a multiple
        // of 16, still get a full block and also become 112.
        EXPECT_EQ(file.size(), 16 * (plain.size() / 16 + 1)) << key;
        EXPECT_EQ(PrefEncrypt::Decrypt(file), plain) << key;
    }
    EXPECT_EQ(PrefEncrypt::Encrypt(Bytes(100, 7))->size(), 112u);
    EXPECT_EQ(PrefEncrypt::Encrypt(Bytes(96, 7))->size(), 112u);
    // Empty input is the exception: it stays empty and gets no padding block.
    EXPECT_TRUE(PrefEncrypt::Encrypt(Bytes{})->empty());
    EXPECT_TRUE(PrefEncrypt::Decrypt(Bytes{})->empty());
}

TEST_F(PrefFileTest, TwoSavesOfAnUnchangedRecordAreByteIdentical) {
    FillEveryRecord();
    Prefs::SaveAll(true);
    // Wait before reading, since writes may still be under way. The first files are read into
    // memory before the second save replaces them.
    PrefSystem::WaitForWrites();
    std::map<std::string, Bytes> first;
    for (const std::string& key : PrefSystem::PrefKeys())
        first[key] = FileBytes(key);
    Prefs::SaveAll(true);
    PrefSystem::WaitForWrites();
    for (const std::string& key : PrefSystem::PrefKeys())
        EXPECT_EQ(FileBytes(key), first[key]) << key;
}

TEST_F(PrefFileTest, TheOpenSslCommandLineDeciphersASaveFileIntoTheRecordsGraph) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(321);
    LoseFocusAndWait();
    const std::string hex = Hex(PrefEncrypt::KeyBytes());
    const std::string plainPath = PathOf("plain.bin");
    // Uses a tool independent of the game's own cipher code, so an error shared by Encrypt and
    // Decrypt would show. It needs openssl on the search path, and the same bytes serve as key and
    // vector.
    ASSERT_EQ(RunProgram({"openssl", "enc", "-d", "-aes-128-cbc", "-K", hex, "-iv", hex, "-in",
                          FileOf("CurrencyPrefs"), "-out", plainPath}),
              0);
    const Bytes plain = ReadBytes(plainPath);
    EXPECT_EQ(plain, PlainOf("CurrencyPrefs"));
    auto graph = eng::NrbfReader::Read(plain);
    ASSERT_TRUE(graph.Ok()) << graph.Error();
    // The root is an index into the nodes, and a node may be of another kind than an object; the
    // pointer is then null and the next check stops the test.
    const auto* root = std::get_if<eng::NrbfObject>(&graph.Value().nodes[graph.Value().root]);
    ASSERT_TRUE(root && root->cls);
    EXPECT_EQ(root->cls->name, "CurrencyPrefs");
    ASSERT_FALSE(root->cls->members.empty());
    EXPECT_EQ(root->cls->members[0].name, "_gold");
    // This type name is written into save files, so changing it would affect whether existing
    // files can be read.
    EXPECT_EQ(root->cls->members[0].type.className,
              "Vantrel.Preference.PrefValue`1[[System.Int64, mscorlib, "
              "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]");

    // Enciphering the plain bytes again reproduces the file.
    const std::string againPath = PathOf("again.bin");
    ASSERT_EQ(RunProgram({"openssl", "enc", "-aes-128-cbc", "-K", hex, "-iv", hex, "-in", plainPath, "-out",
                          againPath}),
              0);
    EXPECT_EQ(ReadBytes(againPath), FileBytes("CurrencyPrefs"));
}

// One way to spoil the currency file. The logs are the expected error lines, or their beginnings,
// in order; their number must also equal the number of errors logged.
struct DamageCase {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> logs;
};

TEST_F(PrefFileTest, EachDamagedFileGivesDefaultsItsLogsAndIsKeptAsideBeforeItIsReplaced) {
    // A valid PlayPrefs file, to copy over another record's file.
    Prefs::Get<PlayPrefs>()->SetSessionCount(3);
    // Two other records with values of their own show later that damage to one file stays with
    // that record.
    Prefs::Get<DLCPrefs>()->SetEndDateTicks("daily_quest", 99);
    LoseFocusAndWait();
    const Bytes playFile = FileBytes("PlayPrefs");
    const std::string path = FileOf("CurrencyPrefs");

    // The actions keep references to path and playFile, so both must exist before this list and
    // outlive it. The unreadable case puts a folder in place of the file. The truncated one keeps
    // 50 bytes, which is no multiple of 16. The padding case ends in a zero byte, which is no
    // valid padding length. A lone padding block deciphers correctly but to nothing, so just the
    // file error follows. The last two decipher well and fail when the graph is read.
    const std::vector<DamageCase> cases = {
        {"unreadable",
         [&] { std::filesystem::create_directories(path + "/inside"); },
         {"[PrefIO] Deserialize Error: "}},
        {"empty", [&] { WriteBytes(path, {}); }, {"[PrefIO] Failed to decrypt file: " + path}},
        {"truncated",
         [&] {
             Bytes cut = playFile;
             cut.resize(50);
             WriteBytes(path, cut);
         },
         {"[PrefEncrypt] DecryptBinary Error: ", "[PrefIO] Failed to decrypt file: " + path}},
        {"bad padding",
         [&] { WriteBytes(path, RawEncrypt(Bytes(32, 0), false)); },
         {"[PrefEncrypt] DecryptBinary Error: ", "[PrefIO] Failed to decrypt file: " + path}},
        {"deciphers to nothing",
         [&] { WriteBytes(path, RawEncrypt({}, true)); },
         {"[PrefIO] Failed to decrypt file: " + path}},
        {"no object graph",
         [&] { WriteBytes(path, *PrefEncrypt::Encrypt(Bytes(40, 'x'))); },
         {"[PrefIO] DeserializeFromBytes<CurrencyPrefs> Exception: "}},
        {"another record's file",
         [&] { WriteBytes(path, playFile); },
         {"[PrefIO] DeserializeFromBytes<CurrencyPrefs> Exception: "}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes whole folders as well, which the first case needs. With the earlier copy gone,
        // the name ending in .bad is free and no number is added.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".bad");
        c.damage();
        const Bytes damaged = std::filesystem::is_directory(path) ? Bytes{} : ReadBytes(path);
        // Cleared before the restart, because the damage is reported during loading.
        h->Logs().Clear();
        Restart();

        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        EXPECT_EQ(currency->Gold().Value(), 500);
        // The defaults must not be marked, or the next save would replace the damaged file though
        // the player changed nothing.
        EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
        EXPECT_TRUE(h->Logs().InOrder(c.logs));
        std::vector<std::string> errors;
        for (const auto& line : h->Logs().Errors())
            errors.push_back(line.text);
        EXPECT_EQ(errors.size(), c.logs.size()) << testing::PrintToString(errors);
        EXPECT_EQ(Prefs::Get<DLCPrefs>()->GetEndDateTicks("daily_quest"), 99)
            << "other records are unaffected";
        EXPECT_EQ(Prefs::Get<PlayPrefs>()->SessionCount(), 3);

        // Untouched until the record is written; then kept beside the new file.
        LoseFocusAndWait();
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
        // The first real change causes a write, and that write moves the old file aside before the
        // new one takes its name.
        currency->Gold().SetValue(800);
        LoseFocusAndWait();
        ASSERT_TRUE(std::filesystem::exists(path + ".bad"));
        // A folder has no bytes to compare; for it, existing under the new name is enough.
        if (!std::filesystem::is_directory(path + ".bad")) EXPECT_EQ(ReadBytes(path + ".bad"), damaged);
        EXPECT_TRUE(h->Logs().ContainsExact("[PrefIO] Kept the unreadable file as " + path + ".bad"));
        // Loads the replacement, which shows that a usable file was written after the damaged one
        // was set aside.
        Restart();
        EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 800);
    }
}

TEST_F(PrefFileTest, ANewerDamagedFileNeverReplacesAnOlderCopyAndAMissingFileIsNoDamage) {
    const std::string path = FileOf("CurrencyPrefs");
    const std::string kept[] = {path + ".bad", path + ".bad.1", path + ".bad.2"};
    // 20 bytes are no multiple of 16, so none of these files can be deciphered. The fill value
    // also picks the expected name: 1 goes to .bad, 2 to .bad.1 and 3 to .bad.2.
    for (uint8_t fill : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        WriteBytes(path, Bytes(20, fill));
        Restart();
        // A changed value is needed to have the record written, and with it the damaged file
        // moved.
        Prefs::Get<CurrencyPrefs>()->Gold().SetValue(600 + fill);
        LoseFocusAndWait();
        EXPECT_TRUE(h->Logs().Contains("[PrefIO] Kept the unreadable file as " + kept[fill - 1]));
    }
    // Compared after all three rounds, so a later round that overwrote an earlier copy would be
    // found.
    for (uint8_t fill : {uint8_t(1), uint8_t(2), uint8_t(3)})
        EXPECT_EQ(ReadBytes(kept[fill - 1]), Bytes(20, fill));
    std::filesystem::remove(path);
    for (const std::string& copy : kept)
        std::filesystem::remove(copy);
    h->Logs().Clear();
    // Without a file the record starts from defaults. That is a normal first start, so it logs no
    // error and leaves no copy.
    Restart();
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(1);
    LoseFocusAndWait();
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    EXPECT_TRUE(h->Logs().Errors().empty());
}

TEST_F(PrefFileTest, ALeftoverTemporaryFileIsNeitherReadNorKept) {
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(55);
    LoseFocusAndWait();
    // Takes the name from the same function as the writer, so this stands for a save that was
    // interrupted before the file got its final name.
    const std::string temp = PathOf(eng::Files::TempNameFor("CurrencyPrefs.dat"));
    WriteBytes(temp, Bytes(33, 9));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 55);
    EXPECT_TRUE(h->Logs().Errors().empty());
    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(56);
    LoseFocusAndWait();
    // The next save must cope with the existing leftover and leave none behind, and the restart
    // then proves that the new value reached the real file.
    EXPECT_FALSE(Exists(temp));
    Restart();
    EXPECT_EQ(Prefs::Get<CurrencyPrefs>()->Gold().Value(), 56);
}

TEST_F(PrefFileTest, WithoutAValidKeyNothingIsWrittenAndTheKeyIsNeverLogged) {
    const std::string settings = PathOf("settings.json");
    WriteBytes(settings, Bytes{'{', '"', 's', 'a', 'v', 'e', 'C', 'i', 'p', 'h', 'e', 'r', 'K', 'e', 'y',
                               '"', ':', '"', 'S', 'E', 'C', 'R', 'E', 'T', '-', 'k', 'e', 'y', '"', '}'});
    // Lets running writes finish before the key they may need is replaced.
    PrefSystem::WaitForWrites();
    BuildSettings::LoadFrom(settings);
    // A rejected key leaves an empty one in its place, which is what makes the encryption below
    // fail.
    EXPECT_TRUE(BuildSettings::Get().SaveCipherKey().empty());
    EXPECT_TRUE(h->Logs().Contains("[BuildSettings]"));

    Prefs::Get<CurrencyPrefs>()->Gold().SetValue(7);
    LoseFocusAndWait();
    EXPECT_TRUE(h->Logs().InOrder({"[PrefEncrypt] EncryptBinary Error: ",
                                   "[PrefIO] Failed to encrypt file: " + FileOf("CurrencyPrefs")}));
    EXPECT_FALSE(Exists(FileOf("CurrencyPrefs")));
    // The mark outlives the failed write, so the change is not lost.
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs")) << "retried at the next save";

    BuildSettings::LoadFrom(eng::AssetRoots::ShippedPath(BuildSettings::FILE));
    // No new change is made here: the kept mark and the valid key are enough to write the file
    // now.
    LoseFocusAndWait();
    EXPECT_TRUE(Exists(FileOf("CurrencyPrefs")));
    // Looks for both the rejected text and the valid key. The shipped settings are loaded again by
    // now, so Key returns the real one.
    for (const auto& line : h->Logs().Lines()) {
        EXPECT_EQ(line.text.find("SECRET-key"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(PrefEncrypt::Key()), std::string::npos) << line.text;
    }
}

TEST(BuildSettingsTest, TheShippedFileHoldsAValidKey) {
    BuildSettings::LoadFrom(eng::AssetRoots::ShippedPath(BuildSettings::FILE));
    EXPECT_TRUE(BuildSettings::IsValidCipherKey(BuildSettings::Get().SaveCipherKey()));
    // The first text has sixteen characters but starts with a capital letter; the second is in
    // lower case but one character short.
    EXPECT_FALSE(BuildSettings::IsValidCipherKey("Q7h2m9x4k1c8v5b3"));
    EXPECT_FALSE(BuildSettings::IsValidCipherKey("q7h2m9x4k1c8v5b"));
}

} // namespace

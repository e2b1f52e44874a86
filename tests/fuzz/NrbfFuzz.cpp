// libFuzzer target for the save-file path: arbitrary bytes through (a) the MS-NRBF reader with the test
// fixture's classes and the game's 16 save records (as the save library reads them, rebinding included) and
// (b) AES deciphering followed by the same readers. Whatever is accepted must save again, and that stream
// must read back and save to the same bytes.
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/CustomerQuestPrefs.h"
#include "data/Prefs/DailyGiftPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/IAPPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/PrefEncrypt.h"
#include "data/Prefs/PrefIO.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/base/Log.h"
#include "engine/serial/Aes.h"
#include "engine/serial/NrbfClass.h"
#include "tests/engine/serial/NrbfFixture.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

const std::vector<uint8_t> KEY = {'f', 'u', 'z', 'z', 'k', 'e', 'y', '0',
                                  '1', '2', '3', '4', '5', '6', '7', '8'};

/// Roots with short member type names, so that valid streams fit the fuzzer's input size (the fixture's root
/// alone takes more): together they hold every kind of container.
struct Lists {
    std::shared_ptr<fixture::Item> item;
    std::vector<std::shared_ptr<fixture::Item>> items;
    std::vector<std::string> stack;
    fixture::PrefValue<int64_t> gold;
    eng::NrbfDecimal money;
    std::vector<fixture::Point> points;

    static const eng::NrbfClass<Lists>& NrbfDescribe() {
        static const auto c = eng::NrbfClass<Lists>("Fuzz.Lists", fixture::LIBRARY)
                                  .Field("item", &Lists::item)
                                  .Field("items", &Lists::items)
                                  .Field("stack", &Lists::stack, eng::NrbfAsStack{})
                                  .Field("gold", &Lists::gold)
                                  .Field("money", &Lists::money)
                                  .Field("points", &Lists::points, eng::NrbfAsArray{});
        return c;
    }
};

struct Maps {
    std::map<std::string, int32_t> counts;
    std::map<fixture::Color, int32_t> byColor;

    static const eng::NrbfClass<Maps>& NrbfDescribe() {
        static const auto c = eng::NrbfClass<Maps>("Fuzz.Maps", fixture::LIBRARY)
                                  .Field("counts", &Maps::counts)
                                  .Field("byColor", &Maps::byColor);
        return c;
    }
};

template <class T> void ReadAndResave(std::span<const uint8_t> bytes) {
    auto first = eng::NrbfDeserialize<T>(bytes);
    if (!first.Ok()) return;
    auto saved = eng::NrbfSerialize(first.Value());
    if (!saved.Ok()) std::abort();
    auto second = eng::NrbfDeserialize<T>(saved.Value());
    if (!second.Ok()) std::abort();
    auto again = eng::NrbfSerialize(second.Value());
    if (!again.Ok() || again.Value() != saved.Value()) std::abort();
}

/// A record as the save library reads it (defaults on any failure, then rebound): it must save, and what it
/// saves must read back to the same bytes.
template <class T> void ReadRecord(std::span<const uint8_t> bytes) {
    std::unique_ptr<T> record = PrefIO::DeserializeFromBytes<T>(bytes);
    if (!record) std::abort();
    auto saved = PrefIO::SerializeToBytes(*record);
    if (!saved.Ok()) std::abort();
    bool backFailed = false;
    std::unique_ptr<T> back = PrefIO::DeserializeFromBytes<T>(saved.Value(), &backFailed);
    if (backFailed) std::abort();
    auto again = PrefIO::SerializeToBytes(*back);
    if (!again.Ok() || again.Value() != saved.Value()) std::abort();
}

void ReadAll(std::span<const uint8_t> bytes) {
    ReadAndResave<fixture::Root>(bytes);
    ReadAndResave<fixture::Item>(bytes);
    ReadAndResave<Lists>(bytes);
    ReadAndResave<Maps>(bytes);
    ReadRecord<PlayPrefs>(bytes);
    ReadRecord<CurrencyPrefs>(bytes);
    ReadRecord<BoardPrefs>(bytes);
    ReadRecord<OrderPrefs>(bytes);
    ReadRecord<ItemStoragePrefs>(bytes);
    ReadRecord<InventoryPrefs>(bytes);
    ReadRecord<MetaPrefs>(bytes);
    ReadRecord<DLCPrefs>(bytes);
    ReadRecord<ActionLogPrefs>(bytes);
    ReadRecord<IAPPrefs>(bytes);
    ReadRecord<PassPrefs>(bytes);
    ReadRecord<CustomerQuestPrefs>(bytes);
    ReadRecord<DailyGiftPrefs>(bytes);
    ReadRecord<DailyQuestPrefs>(bytes);
    ReadRecord<MiniBoardEventPrefs>(bytes);
    ReadRecord<SimplePrefs>(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ReadAll(bytes);
    auto plain = eng::Aes::Decrypt128Cbc(bytes, KEY, KEY);
    if (plain.Ok()) ReadAll(plain.Value());
    // A save file of this build: the records' own cipher.
    if (auto deciphered = PrefEncrypt::Decrypt(bytes); deciphered && !deciphered->empty())
        ReadAll(*deciphered);
    return 0;
}

/*
 * Stores items as texts on a stack and turns them back into items. Push writes only group and
 * value; PushItem adds the state through EntryOf, and ItemOf reads it back with ReadState. Both
 * kinds of entry share one stack, and Pop and Peek take just the pair from either. Pop gives back
 * no state, so a caller that wants the whole item calls PeekItem first and Pop afterwards. EntryOf
 * and ReadState must change together, and entries already saved must stay readable.
 */
#include "data/Prefs/ItemStoragePrefs.h"

#include <fmt/format.h>

#include <optional>

#include "data/ConvertValue.h"
#include "data/Prefs/GameLibrary.h"
#include "engine/base/Log.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/NumberText.h"

// The state part is a comma-separated list of tagged tokens, each present only when the item has that part:
//   t{type}  s{state}  e (event pass set)  o (generator data)
//   l{isLocked}:{unlockFinishTime}  b{count}:{ChargeStartDate}  u{BubbleFinishTime}:{bubbleType}
// It holds no underscore, so the pair reader never sees it.
namespace {

// Rejects numbers that are no defined value of T. With zeroAllowed, 0 passes even when undefined,
// which item types need: an item read from a plain entry has type 0 and may be pushed again with
// it.
template <class T> std::optional<T> ReadEnum(std::string_view text, bool zeroAllowed) {
    const auto number = NumberText::ParseInteger<int32_t>(text);
    if (!number) return std::nullopt;
    const auto value = static_cast<T>(*number);
    if (!Enums::IsDefined(value) && !(zeroAllowed && *number == 0)) return std::nullopt;
    return value;
}

/// The two numbers of "a:b".
template <class A, class B> std::optional<std::pair<A, B>> ReadTwo(std::string_view text) {
    // Splits at the first colon; both halves have to parse, each in its own number type.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto a = NumberText::ParseInteger<A>(text.substr(0, colon));
    const auto b = NumberText::ParseInteger<B>(text.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    return std::pair<A, B>{*a, *b};
}

// Creates the generator data on demand, so the l and b tokens work whether or not an o token came
// before them.
OriginItemData& OriginOf(ItemData& item) {
    if (!item.originItemData) item.originItemData = std::make_shared<OriginItemData>();
    return *item.originItemData;
}

/// Reads the state tokens into the item; false (the item half filled) at the first token that does not read.
bool ReadState(std::string_view state, ItemData& item) {
    std::size_t start = 0;
    for (;;) {
        // For "t1,s0" the first round finds the comma at 2 and takes "t1", then start becomes 3.
        // The second finds no comma, and substr cuts the oversized length at the end of the text,
        // giving "s0".
        const std::size_t comma = state.find(',', start);
        const std::string_view token = state.substr(start, comma - start);
        // An empty state, a doubled comma and a trailing comma all end here as damaged.
        if (token.empty()) return false;
        const std::string_view rest = token.substr(1);
        switch (token.front()) {
        case 't': {
            const auto type = ReadEnum<ItemType>(rest, true);
            if (!type) return false;
            item.type = *type;
            break;
        }
        case 's': {
            // Unlike the type, a state of 0 passes only if it is a defined value.
            const auto value = ReadEnum<ItemState>(rest, false);
            if (!value) return false;
            item.state = *value;
            break;
        }
        case 'e':
            // The e and o tokens are bare flags: any text after the letter makes the state
            // damaged.
            if (!rest.empty()) return false;
            item.isEventPassSet = true;
            break;
        case 'o':
            if (!rest.empty()) return false;
            OriginOf(item);
            break;
        case 'l': {
            const auto lock = ReadTwo<int32_t, int64_t>(rest);
            // The lock flag is strictly 0 or 1; "l2:0" is refused, not read as locked.
            if (!lock || (lock->first != 0 && lock->first != 1)) return false;
            auto unlock = std::make_shared<OriginUnlockData>();
            unlock->isLocked = lock->first == 1;
            unlock->unlockFinishTime = lock->second;
            OriginOf(item).originUnlock = std::move(unlock);
            break;
        }
        case 'b': {
            const auto charges = ReadTwo<uint32_t, int64_t>(rest);
            if (!charges) return false;
            auto battery = std::make_shared<BatteryData>();
            battery->count = charges->first;
            battery->ChargeStartDate = charges->second;
            OriginOf(item).battery = std::move(battery);
            break;
        }
        case 'u': {
            const auto bubble = ReadTwo<int64_t, int32_t>(rest);
            if (!bubble || !Enums::IsDefined(static_cast<BubbleType>(bubble->second))) return false;
            auto data = std::make_shared<BubbleData>();
            data->BubbleFinishTime = bubble->first;
            data->bubbleType = static_cast<BubbleType>(bubble->second);
            item.bubbleData = std::move(data);
            break;
        }
        default:
            // An unknown tag rejects the whole state, so a token added to EntryOf also needs a
            // case here.
            return false;
        }
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

} // namespace

// A generator of group 12, value 3, type 1 and state 0, with 5 charges and a charge start of 0,
// becomes "12_3_t1,s0,o,b5:0". The o token is written even without lock or battery, so that empty
// generator data survives the round trip.
std::string ItemStoragePrefs::EntryOf(const ItemData& item) {
    std::string entry =
        fmt::format("{}_{}_t{},s{}", item.group, item.value, int32_t(item.type), int32_t(item.state));
    if (item.isEventPassSet) entry += ",e";
    if (const auto& origin = item.originItemData) {
        entry += ",o";
        if (const auto& unlock = origin->originUnlock)
            entry += fmt::format(",l{}:{}", unlock->isLocked ? 1 : 0, unlock->unlockFinishTime);
        if (const auto& battery = origin->battery)
            entry += fmt::format(",b{}:{}", battery->count, battery->ChargeStartDate);
    }
    if (const auto& bubble = item.bubbleData)
        entry += fmt::format(",u{}:{}", bubble->BubbleFinishTime, int32_t(bubble->bubbleType));
    return entry;
}

std::shared_ptr<ItemData> ItemStoragePrefs::ItemOf(std::string_view entry) {
    const IntPair identity = ConvertValue::ToIntPair(std::string(entry));
    auto item = std::make_shared<ItemData>();
    item->group = identity.x;
    item->value = identity.y;
    const std::size_t first = entry.find('_');
    // In "12_3_t1,s0" the underscores are at 2 and 4, so the state starts at 5. "12_3" has no
    // second underscore and gives the plain item.
    const std::size_t second = first == std::string_view::npos ? first : entry.find('_', first + 1);
    if (second == std::string_view::npos) return item;
    // The state is read into a copy, because ReadState may fail halfway; the plain item then
    // remains untouched for the fallback.
    ItemData full = *item;
    if (ReadState(entry.substr(second + 1), full)) return std::make_shared<ItemData>(std::move(full));
    eng::Log::ErrorF("[ItemStoragePrefs] The stored item '{}' has a damaged state: it is placed without it",
                     entry);
    return item;
}

void ItemStoragePrefs::Push(IntPair item) {
    _itemStack.push_back(fmt::format("{}_{}", item.x, item.y));
    OnChanged();
}

void ItemStoragePrefs::PushItem(const ItemData& item) {
    _itemStack.push_back(EntryOf(item));
    OnChanged();
}

IntPair ItemStoragePrefs::Pop() {
    if (_itemStack.empty()) {
        eng::Log::Warning("[ItemStoragePrefs] Cannot pop from empty stack.");
        return {};
    }
    // The text is moved out before pop_back destroys the element it came from.
    const std::string top = std::move(_itemStack.back());
    _itemStack.pop_back();
    OnChanged();
    return ConvertValue::ToIntPair(top);
}

IntPair ItemStoragePrefs::Peek() const {
    return _itemStack.empty() ? IntPair{} : ConvertValue::ToIntPair(_itemStack.back());
}

std::shared_ptr<ItemData> ItemStoragePrefs::PeekItem() const {
    return _itemStack.empty() ? nullptr : ItemOf(_itemStack.back());
}

// Marks the record dirty even when the stack was already empty.
void ItemStoragePrefs::Clear() {
    _itemStack.clear();
    OnChanged();
}

const eng::NrbfClass<ItemStoragePrefs>& ItemStoragePrefs::NrbfDescribe() {
    // The vector is saved as a stack, with its last element as the top.
    static const auto c = eng::NrbfClass<ItemStoragePrefs>(KEY, GAME_LIBRARY)
                              .Field("_itemStack", &ItemStoragePrefs::_itemStack, eng::NrbfAsStack{});
    return c;
}

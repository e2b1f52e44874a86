#pragma once
/// The save record of board items waiting to be placed on the board: a stack of item texts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemData.h"
#include "data/Prefs/PrefData.h"
#include "engine/core/Event.h"
#include "engine/serial/NrbfClass.h"
#include "frame/types/IntPair.h"

/// Entries are "group_value" texts, or "group_value_state" for an item that left the board with a state of
/// its own (a generator's charges, a chest's lock, a bubble): every reader of the pair takes the first two
/// parts and ignores the rest, so the stored file stays a stack of item identities. The last pushed is on
/// top. A new record starts empty without Clear.
class ItemStoragePrefs final : public PrefData {
public:
    static constexpr const char* KEY = "ItemStoragePrefs";

    ItemStoragePrefs() : PrefData(KEY) {}

    /// Pushes "group_value" (x is the group, y the value); marks the record dirty.
    void Push(IntPair item);
    /// Pushes the whole item as "group_value_state"; marks the record dirty.
    void PushItem(const ItemData& item);
    /// The top entry, removed; marks the record dirty. An empty storage logs a warning and gives (0, 0); an
    /// entry that is no pair gives (0, 0) with an error log.
    IntPair Pop();
    /// The top entry, kept; (0, 0) when empty.
    IntPair Peek() const;
    /// The top entry as a new item record, kept: group and value, and the saved state when the entry has
    /// one. A plain entry gives type 0 (the item table knows it) and state Normal; a damaged state is logged
    /// and gives the plain item. Null when empty.
    std::shared_ptr<ItemData> PeekItem() const;
    bool IsEmpty() const { return _itemStack.empty(); }
    int Count() const { return int(_itemStack.size()); }
    /// Every entry, bottom first.
    const std::vector<std::string>& Entries() const { return _itemStack; }
    /// Empties the stack; marks the record dirty.
    void Clear() override;

    /// The entry text of an item: "group_value_state".
    static std::string EntryOf(const ItemData& item);
    /// The item an entry names, as PeekItem reads it; group and value 0 for text that is no pair (logged).
    static std::shared_ptr<ItemData> ItemOf(std::string_view entry);

    /// Raised by the reward fly effect when a flown item reaches the storage button (not saved).
    eng::Event<> OnDisplayValueChanged;

    static const eng::NrbfClass<ItemStoragePrefs>& NrbfDescribe();

private:
    /// Element 0 is the bottom.
    std::vector<std::string> _itemStack;
};

#pragma once
/// The save record of granted board items waiting to be placed on the board: a stack of item identities.
#include <string>
#include <vector>

#include "data/Prefs/PrefData.h"
#include "engine/core/Event.h"
#include "engine/serial/NrbfClass.h"
#include "frame/types/IntPair.h"

/// Entries are "group_value" texts; the last pushed is on top. A new record starts empty without Clear.
class ItemStoragePrefs final : public PrefData {
public:
    static constexpr const char* KEY = "ItemStoragePrefs";

    ItemStoragePrefs() : PrefData(KEY) {}

    /// Pushes "group_value" (x is the group, y the value); marks the record dirty.
    void Push(IntPair item);
    /// The top entry, removed; marks the record dirty. An empty storage logs a warning and gives (0, 0); an
    /// entry that is no pair gives (0, 0) with an error log.
    IntPair Pop();
    /// The top entry, kept; (0, 0) when empty.
    IntPair Peek() const;
    bool IsEmpty() const { return _itemStack.empty(); }
    int Count() const { return int(_itemStack.size()); }
    /// Every entry, bottom first.
    const std::vector<std::string>& Entries() const { return _itemStack; }
    /// Empties the stack; marks the record dirty.
    void Clear() override;

    /// Raised by the reward fly effect when a flown item reaches the storage button (not saved).
    eng::Event<> OnDisplayValueChanged;

    static const eng::NrbfClass<ItemStoragePrefs>& NrbfDescribe();

private:
    /// Element 0 is the bottom.
    std::vector<std::string> _itemStack;
};

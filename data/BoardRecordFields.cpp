// The field listings of the saved board records, in the order the save files hold their fields.
#include "data/BatteryData.h"
#include "data/BubbleData.h"
#include "data/CellData.h"
#include "data/CellUnlockData.h"
#include "data/ItemData.h"
#include "data/OriginItemData.h"
#include "data/OriginUnlockData.h"
#include "data/Prefs/SaveDescriptors.h"

namespace {

// Joins the shared namespace and a record's short name. No separator is put in between, so the
// constant has to bring its own.
std::string FullName(const char* name) {
    return std::string(BOARD_RECORD_NAMESPACE) + name;
}

} // namespace

std::string CellData::ObjectText() const {
    return FullName("CellData");
}

std::vector<FieldEntry> CellData::Fields() const {
    // The nested records are passed as bare pointers and stay owned by the cell; for an empty cell
    // the second one is null.
    return {FieldEntry::Object("unlockData", "CellUnlockData", unlockData.get()),
            FieldEntry::Object("itemData", "ItemData", itemData.get())};
}

std::string CellUnlockData::ObjectText() const {
    return FullName("CellUnlockData");
}

std::vector<FieldEntry> CellUnlockData::Fields() const {
    // Lists the stored state only. Whether the cell can open also depends on a player level that
    // CanUnlock is given from outside.
    return {FieldEntry::Value("isLocked", isLocked), FieldEntry::Value("requiredLevel", requiredLevel)};
}

std::string ItemData::ObjectText() const {
    return FullName("ItemData");
}

std::vector<FieldEntry> ItemData::Fields() const {
    // Position counts as well as name: isEventPassSet comes after the two nested records and isn't
    // grouped with the other plain values.
    return {FieldEntry::Value("group", group),
            FieldEntry::Value("value", value),
            FieldEntry::Value("type", type),
            FieldEntry::Value("state", state),
            FieldEntry::Object("originItemData", "OriginItemData", originItemData.get()),
            FieldEntry::Object("bubbleData", "BubbleData", bubbleData.get()),
            FieldEntry::Value("isEventPassSet", isEventPassSet)};
}

std::string OriginItemData::ObjectText() const {
    return FullName("OriginItemData");
}

std::vector<FieldEntry> OriginItemData::Fields() const {
    // The type names are plain text, so renaming a record means changing it here and in its
    // ObjectText; the compiler won't catch a miss.
    return {FieldEntry::Object("originUnlock", "OriginUnlockData", originUnlock.get()),
            FieldEntry::Object("battery", "BatteryData", battery.get())};
}

std::string OriginUnlockData::ObjectText() const {
    return FullName("OriginUnlockData");
}

std::vector<FieldEntry> OriginUnlockData::Fields() const {
    // The finish time is listed as the stored number, not as the time left that the item view
    // shows.
    return {FieldEntry::Value("isLocked", isLocked), FieldEntry::Value("unlockFinishTime", unlockFinishTime)};
}

std::string BatteryData::ObjectText() const {
    return FullName("BatteryData");
}

std::vector<FieldEntry> BatteryData::Fields() const {
    // The texts repeat the members' own spelling, so ChargeStartDate keeps its capital beside
    // count.
    return {FieldEntry::Value("count", count), FieldEntry::Value("ChargeStartDate", ChargeStartDate)};
}

std::string BubbleData::ObjectText() const {
    return FullName("BubbleData");
}

std::vector<FieldEntry> BubbleData::Fields() const {
    // A finish time of 0 is listed like any other, although such a bubble counts as none.
    return {FieldEntry::Value("BubbleFinishTime", BubbleFinishTime),
            FieldEntry::Value("bubbleType", bubbleType)};
}

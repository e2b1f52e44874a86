/*
 * Describes to the serialiser how the game's shared records look in the save stream: the type name
 * of each class or enumeration, and which stored member name belongs to which C++ member. The
 * descriptions nest: a cell holds unlock and item data, an item holds origin and bubble data, and
 * an order holds a property with lists of items and rewards. The quoted names are part of the file
 * format, so a C++ member can be renamed freely, but a changed string no longer matches files
 * already written.
 */
#include "data/Prefs/SaveDescriptors.h"

#include "data/BatteryData.h"
#include "data/BubbleData.h"
#include "data/CellData.h"
#include "data/CellUnlockData.h"
#include "data/ItemData.h"
#include "data/MergeItemProperty.h"
#include "data/OrderData.h"
#include "data/OrderProperty.h"
#include "data/OriginItemData.h"
#include "data/OriginUnlockData.h"
#include "data/Prefs/GameLibrary.h"
#include "data/PurchaseInfo.h"
#include "frame/types/RewardItem.h"

namespace {

// The namespace constant already ends in a dot, so "CellData" becomes
// "Scripts.Data.Board.CellData".
std::string BoardName(const char* name) {
    return std::string(BOARD_RECORD_NAMESPACE) + name;
}

} // namespace

// The parameter has no name because its value is not used; its type alone selects the overload.
eng::NrbfEnumName NrbfDescribe(ItemType) {
    return {BoardName("ItemType"), GAME_LIBRARY};
}
eng::NrbfEnumName NrbfDescribe(ItemState) {
    return {BoardName("ItemState"), GAME_LIBRARY};
}
eng::NrbfEnumName NrbfDescribe(BubbleType) {
    return {BoardName("BubbleType"), GAME_LIBRARY};
}
// This enumeration and the next carry no namespace in the stream, so they must not go through
// BoardName: the prefix would name a different type.
eng::NrbfEnumName NrbfDescribe(RewardType) {
    return {"RewardType", GAME_LIBRARY};
}
eng::NrbfEnumName NrbfDescribe(MiniBoardEventType) {
    return {"MiniBoardEventType", GAME_LIBRARY};
}

// The description is a local static: it is built on the first call, exactly once even if several
// threads arrive together, and the returned reference stays valid afterwards. The other classes
// below follow the same pattern.
const eng::NrbfClass<CellData>& CellData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<CellData>(BoardName("CellData"), GAME_LIBRARY)
                              .Field("unlockData", &CellData::unlockData)
                              .Field("itemData", &CellData::itemData);
    return c;
}

const eng::NrbfClass<CellUnlockData>& CellUnlockData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<CellUnlockData>(BoardName("CellUnlockData"), GAME_LIBRARY)
                              .Field("isLocked", &CellUnlockData::isLocked)
                              .Field("requiredLevel", &CellUnlockData::requiredLevel);
    return c;
}

// The origin and bubble parts are classes with descriptions of their own further down, so a change
// to their layout belongs there and not here.
const eng::NrbfClass<ItemData>& ItemData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<ItemData>(BoardName("ItemData"), GAME_LIBRARY)
                              .Field("group", &ItemData::group)
                              .Field("value", &ItemData::value)
                              .Field("type", &ItemData::type)
                              .Field("state", &ItemData::state)
                              .Field("originItemData", &ItemData::originItemData)
                              .Field("bubbleData", &ItemData::bubbleData)
                              .Field("isEventPassSet", &ItemData::isEventPassSet);
    return c;
}

const eng::NrbfClass<OriginItemData>& OriginItemData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<OriginItemData>(BoardName("OriginItemData"), GAME_LIBRARY)
                              .Field("originUnlock", &OriginItemData::originUnlock)
                              .Field("battery", &OriginItemData::battery);
    return c;
}

// Shares the member name "isLocked" with CellUnlockData; the two do not clash, since each name is
// tied to its own class description.
const eng::NrbfClass<OriginUnlockData>& OriginUnlockData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<OriginUnlockData>(BoardName("OriginUnlockData"), GAME_LIBRARY)
                              .Field("isLocked", &OriginUnlockData::isLocked)
                              .Field("unlockFinishTime", &OriginUnlockData::unlockFinishTime);
    return c;
}

// The stored names mix casing, as "count" and "ChargeStartDate" show here; each string must keep
// its exact spelling.
const eng::NrbfClass<BatteryData>& BatteryData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<BatteryData>(BoardName("BatteryData"), GAME_LIBRARY)
                              .Field("count", &BatteryData::count)
                              .Field("ChargeStartDate", &BatteryData::ChargeStartDate);
    return c;
}

const eng::NrbfClass<BubbleData>& BubbleData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<BubbleData>(BoardName("BubbleData"), GAME_LIBRARY)
                              .Field("BubbleFinishTime", &BubbleData::BubbleFinishTime)
                              .Field("bubbleType", &BubbleData::bubbleType);
    return c;
}

// From here on the classes are named without the board namespace, so their names are passed
// directly. An order stores only its property.
const eng::NrbfClass<OrderData>& OrderData::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<OrderData>("OrderData", GAME_LIBRARY).Field("property", &OrderData::property);
    return c;
}

// The NrbfAsArray tag on the three lists selects the array form in the stream; without it a list
// would be described by its C++ container type, which changes the format.
const eng::NrbfClass<OrderProperty>& OrderProperty::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<OrderProperty>("OrderProperty", GAME_LIBRARY)
            .Field("wave", &OrderProperty::wave)
            .Field("orderNum", &OrderProperty::orderNum)
            .Field("characterId", &OrderProperty::characterId)
            .Field("mergeItems", &OrderProperty::mergeItems, eng::NrbfAsArray{})
            .Field("rewardItems", &OrderProperty::rewardItems, eng::NrbfAsArray{})
            .Field("extraRewardItems", &OrderProperty::extraRewardItems, eng::NrbfAsArray{});
    return c;
}

// Marked as a Struct, a value type in the stream, unlike the classes above, which leave the kind
// at its default. The kind is part of the stored shape, so it has to stay in step with the files.
const eng::NrbfClass<MergeItemProperty>& MergeItemProperty::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<MergeItemProperty>("MergeItemProperty", GAME_LIBRARY, eng::NrbfClassKind::Struct)
            .Field("Type", &MergeItemProperty::Type)
            .Field("Group", &MergeItemProperty::Group)
            .Field("Value", &MergeItemProperty::Value)
            .Field("Rates", &MergeItemProperty::Rates);
    return c;
}

// Also a value type, used by both reward lists of OrderProperty, so a change to these members
// alters each saved order.
const eng::NrbfClass<RewardItem>& RewardItem::NrbfDescribe() {
    static const auto c = eng::NrbfClass<RewardItem>("RewardItem", GAME_LIBRARY, eng::NrbfClassKind::Struct)
                              .Field("group", &RewardItem::group)
                              .Field("value", &RewardItem::value)
                              .Field("rewardType", &RewardItem::rewardType)
                              .Field("qty", &RewardItem::qty);
    return c;
}

// Uses getter and setter pairs instead of member pointers, so saving reads through the getters and
// loading goes through the setters; any logic put in a setter therefore also runs on load. The
// stored names differ from the accessors and must be kept letter for letter, "_canacelDate"
// included, although its accessors are CancelDate and SetCancelDate.
const eng::NrbfClass<PurchaseInfo>& PurchaseInfo::NrbfDescribe() {
    static const auto c =
        eng::NrbfClass<PurchaseInfo>("PurchaseInfo", GAME_LIBRARY)
            .Property("_productID", &PurchaseInfo::ProductID, &PurchaseInfo::SetProductID)
            .Property("_transactionID", &PurchaseInfo::TransactionID, &PurchaseInfo::SetTransactionID)
            .Property("_purchaseDate", &PurchaseInfo::PurchaseDate, &PurchaseInfo::SetPurchaseDate)
            .Property("_canacelDate", &PurchaseInfo::CancelDate, &PurchaseInfo::SetCancelDate)
            .Property("_firstPurchaseDate", &PurchaseInfo::FirstPurchaseDate,
                      &PurchaseInfo::SetFirstPurchaseDate)
            .Property("_lastPurchaseDate", &PurchaseInfo::LastPurchaseDate,
                      &PurchaseInfo::SetLastPurchaseDate)
            .Property("_purchaseCount", &PurchaseInfo::PurchaseCount, &PurchaseInfo::SetPurchaseCount);
    return c;
}

#include "data/Prefs/ItemStoragePrefs.h"

#include <fmt/format.h>

#include "data/ConvertValue.h"
#include "data/Prefs/GameLibrary.h"
#include "engine/base/Log.h"

void ItemStoragePrefs::Push(IntPair item) {
    _itemStack.push_back(fmt::format("{}_{}", item.x, item.y));
    OnChanged();
}

IntPair ItemStoragePrefs::Pop() {
    if (_itemStack.empty()) {
        eng::Log::Warning("[ItemStoragePrefs] Cannot pop from empty stack.");
        return {};
    }
    const std::string top = std::move(_itemStack.back());
    _itemStack.pop_back();
    OnChanged();
    return ConvertValue::ToIntPair(top);
}

IntPair ItemStoragePrefs::Peek() const {
    return _itemStack.empty() ? IntPair{} : ConvertValue::ToIntPair(_itemStack.back());
}

void ItemStoragePrefs::Clear() {
    _itemStack.clear();
    OnChanged();
}

const eng::NrbfClass<ItemStoragePrefs>& ItemStoragePrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<ItemStoragePrefs>(KEY, GAME_LIBRARY)
                              .Field("_itemStack", &ItemStoragePrefs::_itemStack, eng::NrbfAsStack{});
    return c;
}

/*
 * Finds the resource manager, caches it, and turns each request into a sprite name or a board
 * identity for it to look up. The lookups end in Icon, QuestIcon, BoardItem or Character, which
 * fetch the manager through Resource and answer null without one.
 */
#include "frame/assets/GameResLoader.h"

#include <fmt/format.h>

#include <string>

#include "engine/base/Log.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"

ResourceManager* GameResLoader::Resource() {
    // While Main has no resource manager yet, _isInitialized stays false and the next call tries
    // again. Once the owner is gone the pointer is overwritten, with null if need be, so it is not
    // used after its Main.
    if (!_isInitialized || !_owner.IsAlive()) {
        Main* main = Main::Instance();
        _owner = main;
        _resource = main ? Main::Resource() : nullptr;
        _isInitialized = _resource != nullptr;
    }
    if (!_resource) eng::Log::Warning("[GameResLoader] No resource manager is running.");
    return _resource;
}

GameResLoader::SpritePtr GameResLoader::Icon(std::string_view name) {
    ResourceManager* resource = Resource();
    return resource ? resource->Get<const eng::Sprite>(name) : nullptr;
}

GameResLoader::SpritePtr GameResLoader::QuestIcon(std::string_view name) {
    ResourceManager* resource = Resource();
    return resource ? resource->GetSprite(name) : nullptr;
}

GameResLoader::SpritePtr GameResLoader::Item(const RewardItem& item) {
    // The text matters only for the board types: group 3, value 5 becomes "3_5", which the
    // overload below parses back into the pair (3, 5). For currencies it is ignored.
    return Item(item.rewardType, fmt::format("{}_{}", item.group, item.value));
}

GameResLoader::SpritePtr GameResLoader::Item(RewardType type, std::string_view text) {
    switch (type) {
    case RewardType::Gold:
        return Gold();
    case RewardType::Energy:
        return Energy();
    case RewardType::Dia:
        return Dia();
    case RewardType::Exp:
        return Exp();
    case RewardType::BoardItem:
    case RewardType::MiniBoard: {
        // Text that does not parse is logged as an error, whereas a type without an icon reaches
        // the default case and gives null silently.
        const std::optional<IntPair> identity = IntPair::ParseGroupValue(text);
        if (!identity) {
            eng::Log::ErrorF("[GameResLoader] invalid item text '{}'", text);
            return nullptr;
        }
        return BoardItem(*identity);
    }
    default:
        return nullptr;
    }
}

GameResLoader::SpritePtr GameResLoader::BoardItem(int group, int value) {
    ResourceManager* resource = Resource();
    return resource ? resource->GetBoardItemSprite(group, value) : nullptr;
}

GameResLoader::SpritePtr GameResLoader::BoardItem(IntPair groupValue) {
    return BoardItem(groupValue.x, groupValue.y);
}

GameResLoader::SpritePtr GameResLoader::Gold() {
    return Icon("ICON_GOLD");
}
GameResLoader::SpritePtr GameResLoader::Energy() {
    return Icon("ICON_ENERGY");
}
GameResLoader::SpritePtr GameResLoader::Dia() {
    return Icon("ICON_DIA");
}
GameResLoader::SpritePtr GameResLoader::Exp() {
    return Icon("ICON_EXP");
}

GameResLoader::SpritePtr GameResLoader::QuestMerge() {
    return QuestIcon("ICON_MERGE_ITEM");
}
GameResLoader::SpritePtr GameResLoader::QuestBubble() {
    return QuestIcon("ICON_BUBBLE");
}
GameResLoader::SpritePtr GameResLoader::QuestSplit() {
    return QuestIcon("ICON_SPLIT_ITEM");
}
GameResLoader::SpritePtr GameResLoader::QuestMagicItem() {
    return QuestIcon("ICON_MAGICITEM");
}
GameResLoader::SpritePtr GameResLoader::QuestOrderComplete() {
    return QuestIcon("ICON_ORDER_COMPLETE");
}

GameResLoader::SpritePtr GameResLoader::Character(int characterId) {
    ResourceManager* resource = Resource();
    // The manager is checked first because it also supplies the character's sprite name.
    return resource ? resource->Get<const eng::Sprite>(resource->CharacterSpriteName(characterId)) : nullptr;
}

#pragma once
/// Turns reward types, item identities, quest kinds and characters into the icon sprites the screens draw.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "frame/types/IntPair.h"
#include "frame/types/RewardItem.h"
#include "frame/types/RewardType.h"

class Main;
class ResourceManager;

/// Static, main thread only. Every lookup answers null when no sprite fits; with no resource manager
/// running it also logs a warning.
class GameResLoader {
public:
    using SpritePtr = std::shared_ptr<const eng::Sprite>;

    /// The icon of the reward's type; a board or mini-board item by its group and value.
    static SpritePtr Item(const RewardItem& item);
    /// Currencies and experience by their icons; BoardItem and MiniBoard by the item text "group_value";
    /// null for any other type.
    static SpritePtr Item(RewardType type, std::string_view text);
    /// The board sprite of one item level.
    static SpritePtr BoardItem(int group, int value);
    static SpritePtr BoardItem(IntPair groupValue);

    static SpritePtr Gold();
    static SpritePtr Energy();
    static SpritePtr Dia();
    static SpritePtr Exp();

    static SpritePtr QuestMerge();
    static SpritePtr QuestBubble();
    static SpritePtr QuestSplit();
    static SpritePtr QuestMagicItem();
    static SpritePtr QuestOrderComplete();

    /// The sprite named by the character row's resource address.
    static SpritePtr Character(int characterId);

private:
    /// Main's resource manager, bound on first use and again only when that Main is gone.
    static ResourceManager* Resource();
    static SpritePtr Icon(std::string_view name);
    static SpritePtr QuestIcon(std::string_view name);

    static inline ResourceManager* _resource = nullptr;
    static inline bool _isInitialized = false;
    /// The Main that owns _resource; the binding is dropped with it.
    static inline eng::WeakRef<Main> _owner;
};

#pragma once
/// One requirement slot of an order card: the required item's picture and a check mark while the board holds
/// it; a press opens the item's collection page.
#include <functional>

#include "data/MergeItemProperty.h"
#include "frame/assets/Entity.h"
#include "frame/types/IntPair.h"

namespace eng {
class Button;
class GameObject;
} // namespace eng

class OrderMergeItemCell : public Entity {
public:
    static constexpr const char* TYPE_NAME = "OrderMergeItemCell";

    /// Opens the item collection page of an identity; set by the screen that has it. Unset: logged.
    static inline std::function<void(IntPair groupValue)> openItemCollection;

    IntPair GroupValue{0, 0};

    /// Once: the slot's own button (added when missing) and its child "check".
    bool Initialize() override;
    void Set(const MergeItemProperty& prop);
    void ShowAvailable(bool isAvailable);
    bool IsAvailable() const;
    void ShowItemInfo();

protected:
    bool WantsUpdate() const override { return false; }

private:
    eng::Button* _icon = nullptr;
    eng::GameObject* _check = nullptr;
};

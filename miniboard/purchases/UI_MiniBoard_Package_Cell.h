#pragma once
/// One package of the event: its contents, its buy button and how many purchases are left. The purchase is
/// granted by the purchase dispatcher for the event it was bought for; the cell shows the count again when
/// the event's record changes.
#include <vector>

#include "data/MiniBoardEventType.h"
#include "frame/types/RewardItem.h"
#include "miniboard/purchases/MiniBoardPackageType.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class UI_IAPButton;
class UI_Text;

class UI_MiniBoard_Package_Cell : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Package_Cell";
    static constexpr const char* AVAILABLE_KEY = "pkg_avilable";

    bool Initialize() override;
    void Set(MiniBoardEventType eventType, MiniBoardPackageType packageType);
    /// One reward cell per content entry; none while the button has no product.
    void GenerateItems();
    /// Purchases left, and the button's state: it takes no tap once the limit is reached.
    void UpdateUI();
    /// The contents; none for None.
    std::vector<RewardItem> GetRewards() const;
    MiniBoardPackageType PackageType() const { return _packageType; }
    UI_IAPButton* Button() const { return _iapButton; }

protected:
    void OnDestroy() override;

private:
    /// The buy button was tapped: the purchase belongs to this cell's event.
    void OnBuy();

    eng::Transform* _itemRoot = nullptr;
    UI_Text* _purchaseCountText = nullptr;
    UI_IAPButton* _iapButton = nullptr;
    std::vector<RewardItem> _rewards;
    MiniBoardEventType _eventType = MiniBoardEventType::None;
    MiniBoardPackageType _packageType = MiniBoardPackageType::None;
};

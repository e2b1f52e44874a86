#pragma once
/// One pass track of the pass popup: its steps as a scroll list, and the buy button of its pass while it is
/// not bought.
#include <memory>
#include <vector>

#include "data/PassType.h"
#include "ui/UI.h"

class PassPrefs;
class PassProperty;
class UI_IAPButton;
class UI_Pass_Cell;
class UI_ScrollView;

class UI_Pass_Page : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Pass_Page";

    bool Initialize() override;
    void Set(const std::vector<std::shared_ptr<PassProperty>>& properties);
    void UpdateUI();
    void OnPurchased() { UpdateUI(); }
    /// The popup has finished growing in: the list scrolls from its top.
    void OnOpened();
    /// Scrolls to the first step with something to claim, else to the top.
    void AutoScroll();
    bool IsRewardable() const;
    PassType Type() const { return _type; }
    const std::vector<UI_Pass_Cell*>& Cells() const { return _cells; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    UI_ScrollView* _scrollView = nullptr;
    UI_IAPButton* _iapButton = nullptr;
    std::vector<UI_Pass_Cell*> _cells;
    PassType _type = PassType::None;
    std::vector<std::shared_ptr<PassProperty>> _properties;
    PassPrefs* _passPrefs = nullptr;
};

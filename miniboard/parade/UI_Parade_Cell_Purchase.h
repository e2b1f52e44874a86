#pragma once
/// A paid cell of a reward track: its claim button buys the cell's product. The purchase dispatcher grants
/// it and moves the track on; the cell waits for that grant only while its purchase runs.
#include <string>

#include "miniboard/parade/UI_Parade_Cell.h"

class UI_Text;

class UI_Parade_Cell_Purchase : public UI_Parade_Cell {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Parade_Cell_Purchase";
    static constexpr const char* NO_PRODUCT = "No Product";

    bool Initialize() override;
    void Set(CellState state, std::shared_ptr<const ParadeCellProperty> property,
             const std::string& key) override;
    /// Starts the purchase of the cell's product (the current cell only, with the store ready).
    void OnClaim() override;
    /// The dispatcher granted a purchase: the cell's own ends its wait.
    void OnPurchaseCompleted(const std::string& productId);
    bool IsWaiting() const { return _waiting; }
    const std::string& Sku() const { return _sku; }

protected:
    void OnDestroy() override;

private:
    void StopWaiting();

    std::string _sku;
    UI_Text* _priceText = nullptr;
    bool _waiting = false;
};

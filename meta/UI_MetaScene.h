#pragma once
/// The decoration scene's screen over the pannable chapter: the shared top bar, the bottom bar with the way
/// back to the board and the feature buttons, the side icons, and the list of the spots' purchase buttons
/// that it hides and shows together with itself.
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "ui/UI_Scene.h"

class MetaPurchaseBtn;
class MetaScene;
class UI_MetaBottom;
class UI_MetaIcons;

class UI_MetaScene : public UI_Scene {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MetaScene";
    static constexpr int SORTING_ORDER = 100;

    bool Initialize() override;
    /// Registers as the current scene screen drawn by the scene's camera on sort order 100, then sets the top
    /// bar, the bottom bar and the icons up.
    void Set(MetaScene* scene);
    /// Shows (true) or hides the bars, the icons and every purchase button; showing rebuilds the icons.
    void HideUI(bool isShown);

    /// A purchase button joins the list when it is set up and leaves it when clicked or released.
    void AddPurchaseButton(MetaPurchaseBtn* button);
    void RemovePurchaseButton(MetaPurchaseBtn* button);
    /// The live buttons of the list, in the order they joined.
    std::vector<MetaPurchaseBtn*> PurchaseButtons() const;
    bool IsShown() const { return _isShown; }

    MetaScene* Scene() const { return _scene; }
    UI_MetaBottom* BottomHud() const { return _bottomHud; }
    UI_MetaIcons* Icons() const { return _icons; }
    /// Board items granted here fly to the button back to the board.
    std::optional<eng::Vec3> BoardItemTarget() const override;

private:
    MetaScene* _scene = nullptr;
    UI_MetaBottom* _bottomHud = nullptr;
    UI_MetaIcons* _icons = nullptr;
    std::vector<eng::WeakRef<MetaPurchaseBtn>> _purchaseButtons;
    bool _isShown = true;
};

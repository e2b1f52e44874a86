#pragma once
/// What every item view does whatever its item kind: finds its parts, binds its controller, shows the item
/// under its cell and plays the hand-in flight and the magic-tool highlight.
#include <string>

#include "board/views/ItemObject.h"
#include "engine/base/Math.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class Text;
} // namespace eng
class Item;

/// TypedItemObject adds the item of one kind; this part never needs to know which.
class BaseItemObject : public ItemObject {
public:
    static constexpr int SUBMIT_ORDER = 9;

    bool Initialize() override;
    ItemController* Controller() const override { return _controller; }
    void Show(bool show) override { SetActive(_view, show); }
    void AddController() override;
    void OnMagicToolDrag(ItemMagicTool* tool) override;
    eng::Task<> SubmitItem(eng::Vec3 target) override;
    void ShowMergeEffect(bool show) override { SetActive(_mergeEffect, show); }
    void SetOrder(int order) override;

protected:
    static constexpr eng::Color GREY{0.5f, 0.5f, 0.5f, 1};

    /// The bound item, whatever its kind; null once it is gone.
    virtual Item* ViewedItem() const = 0;
    /// Gets or adds the controller component of this view's kind.
    virtual ItemController* ControllerOf();
    /// After the item is bound: places the view under its cell's view (keeping its world position), binds the
    /// controller, shows the view and listens to magic-tool drags.
    void Attach(Item* item);

    void OnDestroy() override;

    static void SetActive(eng::GameObject* go, bool active);
    void SetSpriteColor(eng::Color color);
    /// Name, local placement at the origin, sprite, level text and the last-level mark.
    void ShowCommon(const std::string& name, const char* levelFormat, const std::string& resource);

    eng::GameObject* _view = nullptr;
    eng::GameObject* _lastValueIcon = nullptr;
    eng::SpriteRenderer* _itemSprite = nullptr;
    eng::GameObject* _levelTr = nullptr;
    eng::GameObject* _mergeEffect = nullptr;
    eng::Text* _levelText = nullptr;
    ItemController* _controller = nullptr;
};

#pragma once
/// The item view of one item kind: finds its parts, binds its controller, shows the item and plays the
/// hand-in flight and the magic-tool highlight.
#include <memory>

#include "board/input/ItemController.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemMagicTool.h"
#include "board/scene/BoardServices.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/world/SortingGroup.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

/// The view refers to its item weakly: an idle pooled view may outlive it.
template <class T> class TypedItemObject : public ItemObject {
public:
    static constexpr float ITEM_MOVE_DURATION = 0.6f;
    static constexpr float ITEM_SCALE_TARGET = 2.0f;
    static constexpr int SUBMIT_ORDER = 9;

    T* GetItem() const { return _item.lock().get(); }

    bool Initialize() override {
        if (!Entity::Initialize()) return false;
        eng::GameObject* go = GetGameObject();
        _view = Extensions::FindChild(go, "View");
        _lastValueIcon = Extensions::FindChild(go, "LastValueIcon");
        _itemSprite = Extensions::FindChild<eng::SpriteRenderer>(go, "ItemSprite");
        _levelTr = Extensions::FindChild(go, "Level");
        _mergeEffect = Extensions::FindChild(go, "MergeLight");
        _levelText = Extensions::FindChild<eng::Text>(go, "text_Level");
        return true;
    }

    IItem* Model() const override { return GetItem(); }
    ItemController* Controller() const override { return _controller; }

    void Show(bool show) override { SetActive(_view, show); }

    void AddController() override {
        _controller = ControllerOf();
        if (_controller) _controller->Set(this);
    }

    void OnMagicToolDrag(ItemMagicTool* tool) override {
        T* item = GetItem();
        if (!item || static_cast<const Item*>(item) == static_cast<const Item*>(tool) || !item->CanDrag())
            return;
        const bool target = tool && tool->CanMerge(item);
        SetSpriteColor(!tool || target ? eng::Color{1, 1, 1, 1} : GREY);
        SetActive(_levelTr, target);
    }

    eng::Task<> SubmitItem(eng::Vec3 target) override {
        SetOrder(SUBMIT_ORDER);
        if (BoardServices::CurrentObject() == this) BoardServices::ResetCurrentItem();
        eng::Transform& t = GetTransform();
        auto sequence =
            eng::Tweens::Sequence()
                .Append(eng::Tweens::Move(t, target, ITEM_MOVE_DURATION).SetEase(eng::Ease::InBack))
                .Join(eng::Tweens::Scale(t, ITEM_SCALE_TARGET, ITEM_MOVE_DURATION * 0.7f)
                          .SetEase(eng::Ease::InQuad))
                .Insert(ITEM_MOVE_DURATION * 0.8f,
                        eng::Tweens::Scale(t, eng::Vec3{0.7f, 0.7f, 0}, ITEM_MOVE_DURATION * 0.4f)
                            .SetEase(eng::Ease::OutQuad))
                .SetLink(GetGameObject());
        eng::WeakRef<TypedItemObject> self(this);
        co_await Extensions::ToAwaitable(sequence);
        if (TypedItemObject* view = self.Get())
            if (ObjectManager* objects = Main::Object()) objects->Destroy(view);
    }

    void ShowMergeEffect(bool show) override { SetActive(_mergeEffect, show); }

    void SetOrder(int order) override {
        _order = order;
        if (eng::GameObject* go = GetGameObject())
            go->GetOrAddComponent<eng::SortingGroup>()->SetSortingOrder(order);
    }

    /// Binds the item and places the view under its cell's view, keeping its world position.
    virtual void Set(T* item) {
        Initialize();
        _item = item ? std::static_pointer_cast<T>(item->shared_from_this()) : std::shared_ptr<T>();
        Cell* cell = item ? item->GetCell() : nullptr;
        eng::GameObject* parent = cell && cell->Object() ? cell->Object()->GetGameObject() : nullptr;
        GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
        AddController();
        Show(true);
        SetActive(_levelTr, false);
        SetActive(_mergeEffect, false);
        GameEvents::OnMagicToolDrag.Remove(this, &TypedItemObject::OnMagicToolDrag);
        GameEvents::OnMagicToolDrag.Add(this, &TypedItemObject::OnMagicToolDrag);
    }

protected:
    static constexpr eng::Color GREY{0.5f, 0.5f, 0.5f, 1};

    /// Gets or adds the controller component of this view's kind.
    virtual ItemController* ControllerOf() { return GetGameObject()->GetOrAddComponent<ItemController>(); }

    void OnDestroy() override { GameEvents::OnMagicToolDrag.Remove(this, &TypedItemObject::OnMagicToolDrag); }

    static void SetActive(eng::GameObject* go, bool active) {
        if (go) go->SetActive(active);
    }
    void SetSpriteColor(eng::Color color) {
        if (_itemSprite) _itemSprite->SetColor(color);
    }
    /// Name, local placement at the origin, sprite, level text and the last-level mark.
    void ShowCommon(const std::string& name, const char* levelFormat, const std::string& resource) {
        T* item = GetItem();
        if (!item) return;
        GetGameObject()->SetName(name);
        eng::Transform& t = GetTransform();
        t.SetLocalPosition({item->Position().x, item->Position().y, 0});
        t.SetLocalRotation(eng::Quat{});
        t.SetLocalScale({1, 1, 1});
        if (_itemSprite)
            if (ResourceManager* resources = Main::Resource())
                _itemSprite->SetSprite(resources->GetSprite(resource));
        if (_levelText) _levelText->SetText(fmt::format(fmt::runtime(levelFormat), item->Value()));
        SetActive(_lastValueIcon, item->IsHighest());
    }

    std::weak_ptr<T> _item;
    eng::GameObject* _view = nullptr;
    eng::GameObject* _lastValueIcon = nullptr;
    eng::SpriteRenderer* _itemSprite = nullptr;
    eng::GameObject* _levelTr = nullptr;
    eng::GameObject* _mergeEffect = nullptr;
    eng::Text* _levelText = nullptr;
    ItemController* _controller = nullptr;
};

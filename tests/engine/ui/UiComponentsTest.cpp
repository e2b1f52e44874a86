/*
 * Checks that UI components can be built from JSON properties through ComponentRegistry. Read
 * parses a snippet, looks up the factory by its "type" and runs it on an object with a
 * StubContext. The context resolves object paths, collects warnings and queues reads that need
 * other objects; those run only when a test calls Finish. Tests therefore call Finish before they
 * check references between objects, then compare getters with the JSON and look at the warnings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

/// Resolves paths under one root and runs deferred reads when asked.
class StubContext final : public PrefabContext {
public:
    explicit StubContext(GameObject* root) : _root(root) {}
    // Returns a reference, so the name has to live in a member.
    const std::string& PrefabName() const override { return _name; }
    std::string ObjectPath() const override { return "Root"; }
    // An empty path means the root itself, and an unknown path gives null.
    GameObject* FindRelative(std::string_view path) override {
        if (path.empty()) return _root;
        Transform* t = _root->GetTransform().Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    // Factories queue work here when it depends on objects or components that may not exist yet.
    void AfterBuild(std::function<void()> fn) override { _after.push_back(std::move(fn)); }
    // No sprite ever resolves, so these tests cannot cover sprite properties.
    Sprite* GetSprite(std::string_view) override { return nullptr; }
    // The message is copied into a string, because the view may not outlive the call.
    void Warn(std::string_view message) override { warnings.emplace_back(message); }
    // Runs the queued reads in the order they were added. Clearing the queue keeps a second call
    // from applying them again.
    void Finish() {
        for (auto& fn : _after)
            fn();
        _after.clear();
    }
    std::vector<std::string> warnings;

private:
    GameObject* _root;
    std::string _name = "test";
    std::vector<std::function<void()>> _after;
};

class UiComponentsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = GameObject::Create("Root");
        context = std::make_unique<StubContext>(root);
    }
    // Callers cast the result with static_cast, so the "type" in the JSON must match the class
    // they cast to.
    Component* Read(GameObject* go, const char* json) {
        Json props = ParseJson(json).Value();
        const ComponentFactory* f = ComponentRegistry::Find(JsonGet(props, "type", std::string()));
        // EXPECT records the failure but carries on, so the next line still has to handle a
        // missing factory.
        EXPECT_NE(f, nullptr) << json;
        return f ? (*f)(*go, props, *context) : nullptr;
    }
    GameObject* root = nullptr;
    std::unique_ptr<StubContext> context;
    StubContext& ctx() { return *context; }
};

} // namespace

TEST_F(UiComponentsTest, EveryUiTypeIsRegistered) {
    // Registry names are matched as strings, so a new UI type is covered only once its name is
    // added here.
    for (const char* type : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "GraphicRaycaster",
                             "RectMask2D", "EventTrigger", "Image", "Text", "Button", "Toggle", "ToggleGroup",
                             "Slider", "ScrollRect", "HorizontalLayoutGroup", "VerticalLayoutGroup",
                             "GridLayoutGroup", "LayoutElement", "ContentSizeFitter"})
        EXPECT_TRUE(ComponentRegistry::IsRegistered(type)) << type;
}

TEST_F(UiComponentsTest, RectCanvasAndScalerProperties) {
    Read(root, R"({"type":"Canvas","sortingOrder":110,"renderMode":"ScreenSpaceOverlay"})");
    Read(root, R"({"type":"CanvasScaler","uiScaleMode":"ScaleWithScreenSize","matchWidthOrHeight":0.5})");
    GameObject* panel = GameObject::Create("Panel", root);
    auto* rt = static_cast<RectTransform*>(Read(panel, R"({"type":"RectTransform","anchorMin":[0,0],
        "anchorMax":[1,0],"pivot":[0.5,0],"sizeDelta":[-40,300],"anchoredPosition":[0,20]})"));
    ctx().Finish();
    EXPECT_EQ(root->GetComponent<Canvas>()->SortingOrder(), 110);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->MatchWidthOrHeight(), 0.5f);
    // The anchors span the full width of the 1080 pixel canvas, so the width is 1080 - 40 = 1040.
    // They meet vertically, so the height is the delta itself, 300. The scaler does not alter
    // this, since its factor is 1 at 1080x1920.
    EXPECT_EQ(rt->Size(), (Vec2{1040, 300}));
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{0, 20}));
    // A property the factory does not know adds a warning, so an empty list shows that each one in
    // the JSON was recognised.
    EXPECT_TRUE(ctx().warnings.empty());
}

TEST_F(UiComponentsTest, WidgetsResolveObjectReferencesAfterTheTreeExists) {
    GameObject* view = GameObject::Create("View", root);
    GameObject* content = GameObject::Create("Content", view);
    content->AddComponent<RectTransform>();
    // Only the object exists at this point; its Image is added after the Toggle that names it.
    GameObject* check = GameObject::Create("Check", root);
    auto* scroll = static_cast<ScrollRect*>(Read(
        root,
        R"({"type":"ScrollRect","content":"View/Content","horizontal":false,"movementType":"Clamped"})"));
    auto* toggle = static_cast<Toggle*>(Read(root, R"({"type":"Toggle","isOn":true,"graphic":"Check"})"));
    // The graphic is read before it exists, as prefab order allows.
    Read(check, R"({"type":"Image","color":"#FF000080","raycastTarget":false,"hitAreaScale":1.5})");
    // Until this runs, the scroll content and the toggle graphic are not guaranteed to be set.
    ctx().Finish();
    EXPECT_EQ(scroll->Content(), content->GetComponent<RectTransform>());
    EXPECT_FALSE(scroll->Horizontal());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Clamped);
    EXPECT_TRUE(toggle->IsOn());
    auto* image = check->GetComponent<Image>();
    EXPECT_EQ(toggle->GetGraphic(), image);
    EXPECT_FALSE(image->RaycastTarget());
    // The last two hex digits are alpha: 80 is 128, giving 128 / 255.
    EXPECT_NEAR(image->GetColor().a, 128.0f / 255, 1e-4f);
    // A single number in the JSON applies to both axes.
    EXPECT_EQ(image->HitAreaScale(), (Vec2{1.5f, 1.5f}));
}

TEST_F(UiComponentsTest, LayoutAndTextProperties) {
    auto* grid = static_cast<GridLayoutGroup*>(Read(root, R"({"type":"GridLayoutGroup","cellSize":[120,80],
        "spacing":[4,6],"padding":[1,2,3,4],"constraint":"FixedColumnCount","constraintCount":7,
        "childAlignment":"MiddleCenter"})"));
    GameObject* row = GameObject::Create("Row", root);
    auto* h = static_cast<HorizontalLayoutGroup*>(Read(row, R"({"type":"HorizontalLayoutGroup",
        "padding":{"left":5,"top":2},"spacing":8,"childForceExpandWidth":false})"));
    GameObject* label = GameObject::Create("Label", root);
    auto* text = static_cast<Text*>(Read(label, R"({"type":"Text","text":"Hi","fontSize":52,
        "alignment":"LowerRight","overflow":"Truncate","autoSize":true,"autoSizeMin":20,"autoSizeMax":50})"));
    EXPECT_EQ(grid->CellSize(), (Vec2{120, 80}));
    // An array lists the sides as left, right, top, bottom, the same order as RectOffset.
    EXPECT_EQ(grid->Padding(), (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(grid->ConstraintCount(), 7);
    EXPECT_EQ(grid->ChildAlignment(), TextAnchor::MiddleCenter);
    // The object form names its sides and leaves missing ones at 0, so left 5 and top 2 become {5,
    // 0, 2, 0}.
    EXPECT_EQ(h->Padding(), (RectOffset{5, 0, 2, 0}));
    EXPECT_FLOAT_EQ(h->Spacing(), 8);
    EXPECT_FALSE(h->ChildForceExpandWidth());
    EXPECT_EQ(text->GetText(), "Hi");
    EXPECT_EQ(text->FontSize(), 52);
    EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(text->Overflow(), VerticalOverflow::Truncate);
    EXPECT_EQ(text->AutoSizeMax(), 50);
    // This also covers properties with no getter check above, such as the grid's spacing and
    // autoSizeMin: an unknown name would have left a warning.
    EXPECT_TRUE(ctx().warnings.empty());
}

TEST_F(UiComponentsTest, BadValuesAndUnknownPropertiesAreReported) {
    auto* b = static_cast<Button*>(
        Read(root, R"({"type":"Button","transition":"Sparkle","interactable":"yes","colour":"#FFFFFF"})"));
    ASSERT_NE(b, nullptr);
    // "yes" is not a boolean, so the property keeps its default of true instead of failing the
    // whole component.
    EXPECT_TRUE(b->Interactable());
    auto warned = [&](const char* fragment) {
        for (const auto& w : ctx().warnings)
            if (w.find(fragment) != std::string::npos) return true;
        return false;
    };
    // One warning for each problem: an unknown enum value, a value of the wrong type and an
    // unknown property name. The exact count also catches duplicates.
    EXPECT_EQ(ctx().warnings.size(), 3u);
    EXPECT_TRUE(warned("'Sparkle'"));
    EXPECT_TRUE(warned("'interactable'"));
    EXPECT_TRUE(warned("colour"));
}

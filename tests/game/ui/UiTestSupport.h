/*
 * Boots a headless game world around each UI test and takes it down afterwards. Start ends any
 * earlier world, lays out a temporary asset folder when test popups are wanted, then brings up the
 * harness, the preferences, the asset labels, a plain scene and Main, in that order, since later
 * steps read what earlier ones set up. The popup classes are tied to their templates by name
 * alone: the same string is the registered component type, the type in the JSON and the file's
 * key. Stop saves the records, ends the world and deletes the temporary folder.
 */
#pragma once
// Shared by the screen element tests and the screen scenarios: boots the engine headless with the save
// records, the base sprites, Main and a plain scene, and ships extra test prefabs beside the game's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "board/input/InputController.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/assets/PoolManager.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "sdk/Sdk.h"
#include "tests/game/TestWorld.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_Popup.h"
#include "ui/UiComponentTypes.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

namespace uitest {

/// Test popups: each class's name is its prefab key.
class PopupA : public UI_Popup {
public:
    // RegisterTestType registers the class under this string, while ShipPrefabs spells the same
    // string as a literal. Change both together, or the template will name a component nobody
    // registered.
    static constexpr std::string_view TYPE_NAME = "TestPopupA";
};
class PopupB : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "TestPopupB";
};
/// Only one may be open.
class Single : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "TestSingle";
    bool AllowDuplicate() const override { return false; }
};
/// Without animated parts.
class Plain : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "TestPlain";
};
/// Two modal parts, the second starting 0.15 s later.
class Modal : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "TestModal";
};

// The factory adds T to the object being built and ignores the JSON entry and the context, so
// fields written beside a test popup's type in a template have no effect.
template <class T> void RegisterTestType() {
    eng::ComponentRegistry::Register(std::string(T::TYPE_NAME),
                                     [](eng::GameObject& go, const eng::Json&, eng::PrefabContext&) {
                                         return static_cast<eng::Component*>(go.AddComponent<T>());
                                     });
}

/// A popup template: a dim, and a body "Popup" with the given tween part entries.
inline std::string PopupJson(std::string_view type, std::string_view bodyParts,
                             std::string_view extraChildren = "") {
    // Both fragments are spliced in right after a closing brace, so each must be empty or start
    // with its own comma. With "TestPlain" and no parts, the root gets the canvas components plus
    // TestPlain, and two children, Dim and Popup. Nothing is escaped, so the type must not contain
    // quotes.
    std::string json = R"({"name":")" + std::string(type) + R"(","components":[{"type":"RectTransform"},)" +
                       R"({"type":"Canvas"},{"type":"CanvasScaler"},{"type":"GraphicRaycaster"},{"type":")" +
                       std::string(type) + R"("}],"children":[{"name":"Dim","components":[)" +
                       R"({"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},)" +
                       R"({"type":"Image","color":"#00000080"},{"type":"UI_PopupDim"}]},)" +
                       R"({"name":"Popup","components":[{"type":"RectTransform","sizeDelta":[600,400]})" +
                       std::string(bodyParts) + R"(]})" + std::string(extraChildren) + "]}";
    return json;
}

// A test that passes false gets the game's own asset folder untouched, and none of the test popup
// templates.
class UiFixture : public TestWorld {
protected:
    /// dataDir: reuse a data folder (a restart); shipTestPrefabs: add the test popups' templates.
    explicit UiFixture(bool shipTestPrefabs = true) : _shipTestPrefabs(shipTestPrefabs) {}

    void SetUp() override { Start(""); }
    void TearDown() override { Stop(); }

    /// Starts the engine, the records, the sprites, Main and a plain scene.
    void Start(const std::string& dataDir) {
        // A test may call Start again to play a restart, so the previous world has to be gone
        // before a new harness is made.
        EndWorld();
        SetDevice("FR");
        UseMemoryRecords();
        // Runs ahead of Assets::Initialize, because it redirects the shipped root that the assets
        // are then loaded from.
        if (_shipTestPrefabs) ShipPrefabs();
        eng::Harness::Options options;
        options.dataDir = dataDir;
        h = std::make_unique<eng::Harness>(options);
        Prefs::Initialize();
        ASSERT_TRUE(eng::Assets::Initialize()->Succeeded());
        // The loads finish over several frames, so the harness is stepped until each is done.
        // Success is asserted separately to show the failure text of a load that ended badly. Both
        // labels come before LoadScene because BuildScene looks its sprites up by name.
        for (const char* labelName : {"base", "InGame"}) {
            auto label = eng::Assets::LoadLabel(labelName);
            ASSERT_TRUE(h->StepUntil([&] { return label->IsDone(); }));
            ASSERT_TRUE(label->Succeeded()) << label->FailureText();
        }
        eng::SceneManager::Register("UiTestScene", BuildScene);
        ASSERT_TRUE(h->LoadScene("UiTestScene"));
        Main::Instance();
        RegisterTestTypes();
        // The first half of the condition guards against a null manager while Main is still
        // starting up.
        ASSERT_TRUE(h->StepUntil([] { return Main::Locale() && Main::Locale()->IsInitialized(); }));
        h->Step();
    }

    /// Saves the records and stops everything; the data folder stays when it was given.
    void Stop() {
        // TearDown runs even when SetUp failed, so a world that never got a harness is simply left
        // alone.
        if (!h) return;
        // Saved while the world is still up, so a later Start on the same data folder can find the
        // records.
        Prefs::SaveAll(true);
        EndWorld();
        // Only a folder made by ShipPrefabs is deleted. remove_all deletes symlinks without
        // following them, so the game's real assets stay. The error_code overload reports a failed
        // cleanup without throwing, and clearing the path keeps a second Stop from repeating it.
        if (!_shipped.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(_shipped, ec);
            _shipped.clear();
        }
    }

    /// A board scene's look: a warm background, a top bar with currencies, the 7 x 9 board with a few items
    /// and a bottom panel, on a canvas sorted as the board screen is.
    static void BuildScene(eng::Scene&) {
        eng::GameObject* canvas = eng::GameObject::Create("SceneCanvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>()->SetSortingOrder(6);
        auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
        scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // The positions and sizes below are in units of this reference resolution, measured from
        // each parent's centre unless the anchors are changed.
        scaler->SetReferenceResolution({1080, 1920});
        canvas->AddComponent<eng::GraphicRaycaster>();
        // A null sprite leaves the image a plain coloured rectangle, as the background uses it.
        auto box = [](eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                      const char* sprite, eng::Color color = eng::Color::White(), bool sliced = false) {
            eng::GameObject* go = eng::GameObject::Create(name, parent);
            auto* rect = go->AddComponent<eng::RectTransform>();
            rect->SetAnchoredPosition(pos);
            rect->SetSizeDelta(size);
            auto* image = go->AddComponent<eng::Image>();
            if (sprite) image->SetSprite(eng::Assets::FindSpriteShared(sprite));
            if (sliced) image->SetType(eng::Image::Type::Sliced);
            image->SetColor(color);
            return go;
        };
        auto label = [](eng::GameObject* parent, const char* text, eng::Vec2 pos) {
            eng::GameObject* go = eng::GameObject::Create("label", parent);
            auto* rect = go->AddComponent<eng::RectTransform>();
            rect->SetAnchoredPosition(pos);
            rect->SetSizeDelta({200, 60});
            auto* t = go->AddComponent<eng::Text>();
            t->SetText(text);
            t->SetFontSize(40);
            t->SetBold(true);
            t->SetAlignment(eng::TextAnchor::MiddleLeft);
            t->SetColor(eng::Color::White());
        };
        eng::GameObject* bg =
            box(canvas, "Background", {0, 0}, {1080, 1920}, nullptr, eng::Color::Hex(0xE9D3AE));
        // Corner anchors with a zero size delta make the background fill the canvas at any aspect
        // ratio; they replace the fixed size passed to box.
        bg->GetComponent<eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        bg->GetComponent<eng::RectTransform>()->SetSizeDelta({0, 0});
        const std::pair<const char*, const char*> currencies[] = {
            {"ICON_ENERGY", "100"}, {"ICON_GOLD", "1250"}, {"ICON_DIA", "50"}};
        // The pills sit at x = -330, 0 and 330; at 290 wide they leave gaps of 40.
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* pill = box(canvas, "Currency", {-330.0f + 330 * i, 860}, {290, 84},
                                        "ui_slider_bg", eng::Color::Hex(0x6B4A3A), true);
            box(pill, "icon", {-110, 0}, {96, 96}, currencies[i].first);
            label(pill, currencies[i].second, {30, 0});
        }
        eng::GameObject* board =
            box(canvas, "Board", {0, -40}, {1008, 1296}, "ui_panel", eng::Color::Hex(0xF7EBD3), true);
        const char* items[] = {"item_101_3", "item_102_2",  "item_100_2", "item_101_1",
                               "item_103_2", "item_10_1_c", "item_101_1", "item_102_4",
                               "item_11_2",  "item_200_3",  "item_101_2", "item_103_1"};
        int next = 0;
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 7; ++col) {
                // Cell centres run from -420 to 420 across and from 560 down to -560. The step of
                // 140 leaves 4 units between the 136-wide tiles, and the 980 x 1260 grid fits the
                // 1008 x 1296 panel.
                eng::Vec2 pos{-420.0f + 140 * col, 560.0f - 140 * row};
                eng::GameObject* tile = box(board, "Cell", pos, {136, 136}, "board_tile");
                // Every fifth cell gets an item, at indices 1, 6, 11 and so on. Thirteen of the 63
                // cells match but there are twelve names, so the check on next stops cell 61 from
                // reading past the array.
                if ((row * 7 + col) % 5 == 1 && next < 12)
                    box(tile, "item", {0, 0}, {118, 118}, items[next++]);
            }
        box(canvas, "Bottom", {0, -860}, {1040, 170}, "ui_panel", eng::Color::White(), true);
    }

    // A new test popup needs a line here and a Ship call in ShipPrefabs.
    static void RegisterTestTypes() {
        UiComponentTypes::Register();
        RegisterTestType<PopupA>();
        RegisterTestType<PopupB>();
        RegisterTestType<Single>();
        RegisterTestType<Plain>();
        RegisterTestType<Modal>();
    }

    /// A shipped folder that holds the game's assets and the test popups' templates.
    void ShipPrefabs() {
        namespace fs = std::filesystem;
        // mkdtemp overwrites the X's in place, so it needs a writable buffer; afterwards the
        // string holds the real path.
        std::string pattern = (fs::temp_directory_path() / "qh-ui-shipped-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _shipped = pattern;
        // Must be read before SetShipped below replaces it.
        const fs::path real = eng::AssetRoots::Shipped();
        // The prefabs folder is left out and made as a real directory with one link per file. Were
        // it linked whole, the test templates would be written into the game's own folder.
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "prefabs")
                fs::create_directory_symlink(entry.path(), _shipped / entry.path().filename());
        fs::create_directories(_shipped / "prefabs");
        for (const auto& entry : fs::directory_iterator(real / "prefabs"))
            fs::create_symlink(entry.path(), _shipped / "prefabs" / entry.path().filename());
        const std::string popupPart = R"(,{"type":"UITweenComponent","tweenType":"Popup"})";
        Ship("TestPopupA", PopupJson("TestPopupA", popupPart));
        Ship("TestPopupB", PopupJson("TestPopupB", popupPart));
        Ship("TestSingle", PopupJson("TestSingle", popupPart));
        Ship("TestPlain", PopupJson("TestPlain", ""));
        // Second is a sibling of the Popup body, so the two modal parts sit side by side under the
        // root.
        Ship("TestModal",
             PopupJson("TestModal", R"(,{"type":"UITweenComponent","tweenType":"Modal"})",
                       R"(,{"name":"Second","components":[{"type":"RectTransform","sizeDelta":[200,100]},)"
                       R"({"type":"UITweenComponent","tweenType":"Modal","delay":0.15}]})"));
        // The cache is cleared after the switch so that no template read from the previous root is
        // reused.
        eng::AssetRoots::SetShipped(_shipped.string());
        eng::Prefabs::ClearCache();
    }

    // Needs the folder from ShipPrefabs and a key that no game template uses: such a name is a
    // symlink here, and writing would go through to the linked file. The temporary stream closes
    // at the end of the statement, so the template can be loaded straight away.
    void Ship(const std::string& key, const std::string& json) {
        std::ofstream(_shipped / "prefabs" / (key + ".json")) << json;
    }

    UIManager& ui() { return *Main::UI(); }
    /// Instances waiting in the pool of a template.
    static int Idle(std::string_view key) {
        // Zero can mean no pool manager, no pool for the key, or a pool with nothing idle; a test
        // cannot tell them apart by this value.
        Pool* pool = Main::Pool() ? Main::Pool()->FindPool(key) : nullptr;
        return pool ? pool->IdleCount() : 0;
    }

private:
    bool _shipTestPrefabs;
    std::filesystem::path _shipped;
};

} // namespace uitest

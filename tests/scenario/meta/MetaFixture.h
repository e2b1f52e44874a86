#pragma once
// The whole game booted on a data folder that outlives a restart, with the helpers the decoration scenarios
// share: the way from the board into the decoration scene, the spots of the built chapter, their purchase
// buttons and the analytics the purchases send.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "frame/scenes/LoadingType.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterGroup.h"
#include "meta/MetaChapterGroupObject.h"
#include "meta/MetaChapterScene.h"
#include "meta/MetaChapterSceneObject.h"
#include "meta/MetaDecoItem.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaManager.h"
#include "meta/MetaPurchaseBtn.h"
#include "meta/MetaScene.h"
#include "meta/MetaSceneServices.h"
#include "meta/UI_MetaScene.h"
#include "tests/game/frame/boot/BootFixture.h"

class MetaFixture : public RestartableBootFixture {
protected:
    static constexpr const char* GO_META =
        "@UI_Root/UI_GameScene/HUD_Order/OrderListScrollView/Viewport/Content/UI_GoMetaCell";

    MetaFixture() { ResetMetaStatics(); }
    ~MetaFixture() override { ResetMetaStatics(); }

    static void ResetMetaStatics() {
        MetaScene::ResetForTests();
        MetaInputController::SetAllowInput(true);
        MetaSceneServices::ResetForTests();
    }
    /// Quits as the game does and boots again on the same folder, onto the board.
    bool RestartToBoard() {
        Restart();
        ResetMetaStatics();
        return BootToBoard();
    }

    static bool OverlayGone() { return Loader() && Loader()->CurrentLoadingType() == LoadingType::None; }
    static bool MetaReady() {
        MetaScene* scene = MetaScene::Current();
        return scene && scene->IsReady() && !scene->IsChangingChapter() && OverlayGone();
    }
    /// From the board through its go-to-decoration cell, until the scene plays and the overlay is gone.
    bool EnterMeta() {
        if (!StepUntil(OverlayGone, 5)) return false;
        if (!h->TapObject(GO_META).Ok()) return false;
        return StepUntil(MetaReady, 10);
    }

    static MetaChapter* Chapter() { return Main::Meta() ? Main::Meta()->Chapter() : nullptr; }
    static MetaChapterScene* SceneModel(uint32_t scene) {
        for (const auto& s : Chapter()->Scenes())
            if (s->Scene() == scene) return s.get();
        return nullptr;
    }
    static MetaChapterGroup* Group(uint32_t scene, uint32_t group) {
        MetaChapterScene* s = SceneModel(scene);
        if (!s) return nullptr;
        for (const auto& g : s->Groups())
            if (g->Group() == group) return g.get();
        return nullptr;
    }
    static MetaDecoItem* Spot(uint32_t scene, uint32_t id) {
        MetaChapterScene* s = SceneModel(scene);
        if (!s) return nullptr;
        for (const auto& g : s->Groups())
            for (const auto& d : g->DecoItems())
                if (d->DecoId() == id) return d.get();
        return nullptr;
    }
    static std::string ButtonPath(uint32_t scene, uint32_t group, uint32_t id) {
        return "Chapter_" + std::to_string(Chapter()->Chapter()) + "/Scene_" + std::to_string(scene) +
               "/Group_" + std::to_string(group) + "/" + std::to_string(id) +
               "/MetaPurchaseBtn/Canvas/button_Search";
    }
    /// Taps the spot's gold button as the player does.
    bool TapBuy(uint32_t scene, uint32_t group, uint32_t id) {
        return h->TapObject(ButtonPath(scene, group, id)).Ok();
    }
    /// Buys every spot of the group at once through its button's handler (the build animation off).
    void BuyGroupQuickly(uint32_t scene, uint32_t group) {
        for (const auto& deco : Group(scene, group)->DecoItems()) {
            MetaPurchaseBtn* button = deco->Object() ? deco->Object()->PurchaseBtn() : nullptr;
            ASSERT_NE(button, nullptr) << deco->Key();
            button->OnClickButton();
            h->Step();
        }
    }
    static MetaInputController* Camera() {
        MetaScene* scene = MetaScene::Current();
        return scene ? scene->MetaController() : nullptr;
    }
    static int64_t Gold() { return Prefs::Get<CurrencyPrefs>()->Gold().Value(); }
    static MetaPrefs* Meta() { return Prefs::Get<MetaPrefs>(); }

    static std::vector<sdk::CallRecord> Tracked(const std::string& name = {}) {
        std::vector<sdk::CallRecord> found;
        for (const auto& record : sdk::Sdk::StandIns().eventAnalytics.Recorder().Find("track"))
            if (name.empty() || record.name == name) found.push_back(record);
        return found;
    }
    /// The names of the decoration events sent after `from` records, in order.
    static std::vector<std::string> MetaEventsSince(size_t from) {
        std::vector<std::string> names;
        const auto all = Tracked();
        for (size_t i = from; i < all.size(); ++i) {
            const std::string& n = all[i].name;
            if (n == "te_gold_use" || n == "te_magnifier_collect" || n == "te_scene_completed" ||
                n == "te_chapter_complete" || n == "te_account_level")
                names.push_back(n);
        }
        return names;
    }
};

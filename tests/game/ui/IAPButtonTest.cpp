// The store buy button: its price label, the purchase it starts, and which of several buttons of one product
// announces the store's completion.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "frame/utilities/Extensions.h"
#include "tests/game/features/PurchaseFixture.h"
#include "ui/UI_Text.h"

namespace {

class IAPButtonTest : public PurchaseFixture {
protected:
    void SetUp() override {}

    /// Starts the run and records every announcement.
    void Run(bool storeStarts = true) {
        Start(eng::Harness::Options{}.utcTicks, storeStarts);
        UI_IAPButton::OnPurchaseComplete.Add(
            this, [this](const std::string& sku, eng::Vec3 at) { announced.emplace_back(sku, at); });
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::GraphicRaycaster>();
    }

    UI_IAPButton* MakeButton(const std::string& sku, eng::Vec2 at) {
        eng::GameObject* go = eng::Prefabs::Instantiate("UI_IAPButton", canvas);
        go->GetComponent<eng::RectTransform>()->SetAnchoredPosition(at);
        auto* button = go->GetComponent<UI_IAPButton>();
        button->Set(sku);
        return button;
    }
    static std::optional<std::string> PriceOf(UI_IAPButton* button) {
        UI_Text* price = Extensions::FindChild<UI_Text>(button->GetGameObject(), UI_IAPButton::PRICE);
        if (!price || !price->GetGameObject()->ActiveSelf()) return std::nullopt;
        return price->Text();
    }
    /// Taps the button and steps until the purchase is answered.
    void Tap(UI_IAPButton* button) {
        button->OnButtonPurchase();
        Settle();
    }

    eng::GameObject* canvas = nullptr;
    std::vector<std::pair<std::string, eng::Vec3>> announced;
};

TEST_F(IAPButtonTest, TheButtonArmedLastAnnouncesTheCompletionOnce) {
    Run();
    UI_IAPButton* older = MakeButton("xqr_dia_01", {-200, 0});
    h->Step();
    UI_IAPButton* newer = MakeButton("xqr_dia_01", {200, 300});
    EXPECT_EQ(PriceOf(older), "₩1100");
    EXPECT_TRUE(newer->IsLastEnableButton());

    Tap(older);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, "xqr_dia_01");
    EXPECT_EQ(announced[0].second, newer->GetTransform().Position())
        << "the tap leaves the newer registration";

    // The newer one is hidden: a tap on the older registers it and the completion comes from there.
    newer->GetGameObject()->SetActive(false);
    EXPECT_EQ(UI_IAPButton::LastEnabledButton().count("xqr_dia_01"), 0u);
    Tap(older);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1].second, older->GetTransform().Position());
}

TEST_F(IAPButtonTest, ACompletionNoButtonShowsIsNotAnnouncedButStillGranted) {
    Run();
    UI_IAPButton* button = MakeButton("xqr_dia_01", {0, 0});
    button->GetGameObject()->SetActive(false);
    const int64_t dia = Currency().Dia().Value();
    Buy("xqr_dia_01");
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Currency().Dia().Value(), dia + 110);

    // Set without a product keeps the one it has and arms the button again.
    button->GetGameObject()->SetActive(true);
    button->Set();
    EXPECT_EQ(button->SkuId(), "xqr_dia_01");
    Buy("xqr_dia_01");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, "xqr_dia_01");
}

TEST_F(IAPButtonTest, WhileTheStoreIsNotReadyThereIsNoPriceAndTapsDoNothing) {
    Run(false);
    UI_IAPButton* button = MakeButton("xqr_dia_01", {0, 0});
    EXPECT_EQ(PriceOf(button), std::nullopt);
    button->OnButtonPurchase();
    h->Step(5);
    EXPECT_TRUE(Tracked("te_iap_purchase_start").empty());
    EXPECT_EQ(Store().Recorder().Count("purchase") + Store().Recorder().Count("purchase_ignored"), 0);
    // A product the ready store does not sell shows no price either.
    Stop();
    Run();
    EXPECT_EQ(PriceOf(MakeButton("xqr_dia_06", {0, 0})), std::nullopt);
}

} // namespace

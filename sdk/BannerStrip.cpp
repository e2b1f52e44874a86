/*
 * Builds the banner's object tree on the first show; later calls only move, recolour or toggle it.
 * The root is held by a weak reference and looked up on each call. When that lookup gives null,
 * Show builds a new tree, Hide does nothing and IsShown answers false.
 */
#include "sdk/BannerStrip.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/ModalUi.h"

namespace sdk {
namespace {
const eng::Color AD_COLOR = eng::Color::Hex(0xE8E8E8);
const eng::Color AD_TEXT_COLOR = eng::Color::Hex(0x707070);
} // namespace

eng::GameObject* BannerStrip::Root() const {
    return _root.Get();
}

bool BannerStrip::IsShown() const {
    eng::GameObject* root = _root.Get();
    return root && root->ActiveSelf();
}

void BannerStrip::Show(BannerPosition position, eng::Color background) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine || !eng::UiSystem::IsInstalledFor(*engine)) return;
    eng::GameObject* root = _root.Get();
    if (!root) {
        // Matched to the width: the strip spans it at every aspect.
        root = modal::MakeOverlayRoot(ROOT_NAME, SORTING_ORDER, 0);
        eng::GameObject* strip = eng::GameObject::Create("strip", root);
        strip->AddComponent<eng::RectTransform>();
        // Raycasts are off here and on the placeholder box, so that neither image takes touches
        // meant for the game.
        strip->AddComponent<eng::Image>()->SetRaycastTarget(false);
        eng::GameObject* ad = modal::MakeBox(strip, "placeholder", {AD_WIDTH, HEIGHT}, {0, 0}, AD_COLOR);
        ad->GetComponent<eng::Image>()->SetRaycastTarget(false);
        modal::MakeText(ad, "text_Ad", "Ad", 56, {AD_WIDTH, HEIGHT}, {0, 0})->SetColor(AD_TEXT_COLOR);
        _root = root;
    }
    // Found by the name given at creation, so the two strings must stay the same.
    eng::GameObject* strip = root->FindChild("strip", false);
    auto* rt = strip->GetComponent<eng::RectTransform>();
    // Anchors and pivot share this edge, so the strip grows inward: at the top (1) it hangs 150
    // units down, at the bottom (0) it rises 150. The x anchors 0 and 1 with a zero width delta
    // span the full width.
    float edge = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
    rt->SetAnchors({0, edge}, {1, edge});
    rt->SetPivot({0.5f, edge});
    rt->SetSizeDelta({0, HEIGHT});
    rt->SetAnchoredPosition({0, 0});
    strip->GetComponent<eng::Image>()->SetColor(background);
    root->SetActive(true);
}

void BannerStrip::Hide() {
    if (eng::GameObject* root = _root.Get()) root->SetActive(false);
}

} // namespace sdk

#include "app/GameBoot.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

RectTransform* Rect(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    auto* r = go->GetOrAddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return r;
}

GameObject* AddImage(GameObject* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* img = go->AddComponent<Image>();
    img->SetSprite(Assets::FindSprite(sprite));
    return go;
}

GameObject* AddText(GameObject* parent, const char* name, const char* text, Vec2 pos, Vec2 size, int fontSize,
                    Color color) {
    GameObject* go = GameObject::Create(name, parent);
    Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return go;
}

// A first screen showing the engine's text and art until the game's own boot scene takes over.
void BuildDemo(Scene&) {
    GameObject* root = GameObject::Create("Canvas");
    Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<GraphicRaycaster>();

    GameObject* panel = AddImage(root, "Panel", "ui_panel", {0, 0}, {900, 1100});
    panel->GetComponent<Image>()->SetType(Image::Type::Sliced);
    AddText(panel, "Title", "Quillhaven", {0, 430}, {800, 120}, 84, Color::Hex(0x6b3e1f));
    AddText(panel, "Subtitle", "퀼헤이븐에 오신 것을 환영합니다!", {0, 320}, {820, 90}, 52, Color::Hex(0x4a3626));
    const char* items[] = {"item_1_1", "item_1_2", "item_1_3", "item_2_1", "item_2_2", "item_2_3"};
    for (int i = 0; i < 6; ++i) {
        float x = -270.0f + float(i % 3) * 270.0f;
        float y = 80.0f - float(i / 3) * 270.0f;
        AddImage(panel, "Item", items[i], {x, y}, {220, 220});
    }
    AddText(panel, "Hint", "Merge two equal items · 같은 아이템 두 개를 합치세요", {0, -440}, {860, 80}, 32,
            Color::Hex(0x4a3626));
}

} // namespace

bool BootGame() {
    Assets::Initialize();
    auto op = Assets::LoadLabel("base");
    if (op && !op->IsDone()) Log::Info("[Boot] loading label base");
    SceneManager::Register("Demo", BuildDemo);
    // The label loads over the next frames; the scene is built after it.
    auto load = SceneManager::LoadSceneAsync("Demo");
    if (load) load->SetAllowSceneActivation(false);
    if (op && load) {
        auto hold = load;
        op->Completed.Add(hold.get(), [hold](AssetOperation*) { hold->SetAllowSceneActivation(true); });
        if (op->IsDone()) load->SetAllowSceneActivation(true);
    }
    return true;
}

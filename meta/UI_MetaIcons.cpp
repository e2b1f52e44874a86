/*
 * Fills the two sides of the screen with buttons from two lists that pair a template key with a
 * condition. Set finds the sides and seeds the lists through Initialize, then RefreshAll empties
 * both sides and places the buttons whose condition holds at that moment. The mini-board event
 * runs the same rebuild. Conditions are not polled, so a new level or a purchase shows up only at
 * the next rebuild.
 */
#include "meta/UI_MetaIcons.h"

#include "board/scene/GameContentsManager.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "meta/MetaSceneServices.h"
#include "ui/UIManager.h"

bool UI_MetaIcons::Initialize() {
    // Set calls this on each show, so without the early return the three entries would be appended
    // again and their buttons doubled.
    if (!UI::Initialize()) return false;
    _leftTr = Extensions::FindChild(GetGameObject(), LEFT);
    _rightTr = Extensions::FindChild(GetGameObject(), RIGHT);
    _leftIcons.push_back(
        {"UI_Button_DailyGift", "UI_DailyGift", [] { return IsLevelReached(DAILY_GIFT_LEVEL); }});
    _leftIcons.push_back({"UI_Button_MiniBoard", "UI_MiniBoard_Banners", [] {
                              GameContentsManager* contents = Main::GameContents();
                              return contents && contents->IsCurrentUnlocked();
                          }});
    _rightIcons.push_back({"UI_Button_OnlyOneChance", "UI_OnlyOneChance",
                           [] { return MetaSceneServices::CanPurchaseNow(ONLY_ONE_CHANCE_SKU); }});
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MetaIcons::RefreshAll);
    GameEvents::OnMiniBoardUpdated.Add(this, &UI_MetaIcons::RefreshAll);
    _followsMiniBoard = true;
    return true;
}

void UI_MetaIcons::Set() {
    Initialize();
    RefreshAll();
}

void UI_MetaIcons::RefreshAll() {
    RefreshIcons(_leftTr, _leftIcons);
    RefreshIcons(_rightTr, _rightIcons);
}

// Before Initialize has run the side is still null, so the icon only joins the list, ahead of the
// built-in ones.
void UI_MetaIcons::AddLeftIcon(IconData icon) {
    _leftIcons.push_back(std::move(icon));
    RefreshIcons(_leftTr, _leftIcons);
}

void UI_MetaIcons::AddRightIcon(IconData icon) {
    _rightIcons.push_back(std::move(icon));
    RefreshIcons(_rightTr, _rightIcons);
}

// The bound is inclusive: with DAILY_GIFT_LEVEL 4, level 3 gives false and level 4 gives true.
// Missing prefs count as not reached.
bool UI_MetaIcons::IsLevelReached(int level) {
    PlayPrefs* play = Prefs::TryGet<PlayPrefs>();
    return play && int64_t(play->Level().Value()) >= level;
}

bool UI_MetaIcons::IsChapterReached(int chapter) {
    MetaPrefs* meta = Prefs::TryGet<MetaPrefs>();
    return meta && int64_t(meta->Chapter().Value()) >= chapter;
}

void UI_MetaIcons::RefreshIcons(eng::GameObject* parent, const std::vector<IconData>& icons) {
    if (!parent) return;
    UIManager* ui = Main::UI();
    eng::Transform& side = parent->GetTransform();
    // Runs from the last child to the first, so removing one does not shift the indices still to
    // be visited.
    for (int i = side.ChildCount() - 1; i >= 0; --i) {
        eng::GameObject* child = side.GetChild(i)->GetGameObject();
        // An element with a pool key goes back through the UI manager; everything else, or any
        // child when there is no manager, is destroyed directly.
        if (UI* element = child->GetComponent<UI>(); element && ui && !element->PoolKey().empty())
            ui->Destroy(element);
        else
            eng::GameObject::Destroy(child);
    }
    if (!ui) return;
    for (const IconData& icon : icons) {
        if (icon.IsAvailable && !icon.IsAvailable()) continue;
        // The icons of features still to come have no template yet: they stay away instead of failing.
        if (!eng::Prefabs::GetTemplate(icon.IconKey)) continue;
        if (UI* button = ui->Instantiate<UI>(icon.IconKey, parent))
            button->GetTransform().SetLocalScale({1, 1, 1});
    }
}

void UI_MetaIcons::OnDestroy() {
    // The flag is set only once Initialize has subscribed, so a screen destroyed before its first
    // Set has nothing to remove.
    if (_followsMiniBoard) GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MetaIcons::RefreshAll);
    _followsMiniBoard = false;
    UI::OnDestroy();
}

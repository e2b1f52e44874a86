/*
 * Draws a generator or chest from its model: Set binds the item with its picture and lock,
 * UpdateBatteryDisplay chooses between the chest look and the charge bars, and Update rewrites the
 * timer text as time runs. GetResourceName and TimerText work out their answer from the item at
 * each call, so the view keeps no copy of its state. The model doesn't refresh the bars through
 * Update; that takes a call of UpdateBatteryDisplay.
 */
#include "board/views/ItemOriginObject.h"

#include <fmt/format.h>

#include "board/model/ItemOrigin.h"
#include "board/views/ParticleEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"

bool ItemOriginObject::Initialize() {
    if (!TypedItemObject::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _activeEffect = Extensions::FindChild<eng::ParticleSystem>(go, "ActiveEffect");
    _battery = Extensions::FindChild(go, "Battery");
    _charge = Extensions::FindChild<eng::Image>(go, "Charge");
    _overCharge = Extensions::FindChild<eng::Image>(go, "OverCharge");
    _leftTime = Extensions::FindChild<eng::Text>(go, "LeftTime");
    _lock = Extensions::FindChild(go, "Lock");
    _canvas = Extensions::FindChild<eng::Canvas>(go, "Canvas");
    // UpdateBatteryDisplay drives both bars by fill amount, so they are put into the filled type
    // once here.
    for (eng::Image* bar : {_charge, _overCharge})
        if (bar) bar->SetType(eng::Image::Type::Filled);
    SetActive(_battery, true);
    return true;
}

void ItemOriginObject::Set(ItemOrigin* item) {
    TypedItemObject::Set(item);
    if (!item) return;
    ShowCommon(fmt::format("ItemOrigin[{0}, {1}]", item->Group(), item->Value()), "Lv.{0}",
               GetResourceName());
    SetActive(_lock, item->IsLocked());
}

// The canvas has a sorting order of its own and must move with the picture: order 10 puts the bars
// and the timer at 15.
void ItemOriginObject::SetOrder(int order) {
    TypedItemObject::SetOrder(order);
    if (_canvas) _canvas->SetSortingOrder(order + CANVAS_ORDER_OFFSET);
}

std::string ItemOriginObject::GetResourceName() const {
    ItemOrigin* item = GetItem();
    if (!item || !item->Prop()) return {};
    std::string name = item->Prop()->resource;
    if (item->IsDestroyBox()) name += item->IsLocked() ? "_c" : "_o";
    return name;
}

void ItemOriginObject::UpdateBatteryDisplay() {
    ItemOrigin* item = GetItem();
    if (!item) return;
    auto fill = [](eng::Image* image, float amount) {
        if (image) image->SetFillAmount(amount);
    };
    // Chests, items without a row and items without spawn groups show no bars. An item that has
    // just spawnItems ends up here too.
    if (item->IsDestroyBox() || !item->Prop() || item->Prop()->spawnGroupIds.empty()) {
        SetActive(_battery, false);
        if (_leftTime) _leftTime->GetGameObject()->SetActive(item->IsUnlocking());
        SetActive(_lock, item->IsLocked());
        // The picture is looked up again because a chest's name changes with its lock, from the
        // "_c" sprite to the "_o" one.
        if (_itemSprite)
            if (ResourceManager* resources = Main::Resource())
                _itemSprite->SetSprite(resources->GetSprite(GetResourceName()));
        if (_activeEffect) _activeEffect->Stop();
        return;
    }
    if (_leftTime) _leftTime->GetGameObject()->SetActive(false);
    SetActive(_battery, true);
    ItemOriginBattery* battery = item->Battery();
    const int c = battery ? battery->Count() : 0;
    const int f = battery ? battery->FullCount() : 0;
    // With 8 charges of 5, the charge bar is full and the other shows (8 - 5) / 5 = 0.6. A full
    // count of 0 can't be divided by, so the second bar is then simply full.
    if (c > f) {
        fill(_charge, 1);
        fill(_overCharge, f > 0 ? float(c - f) / float(f) : 1);
    } else if (c <= 0) {
        // A missing battery counts as 0 charges and lands here as well. The text is written before
        // the object is shown, so an old time doesn't flash up.
        fill(_charge, 0);
        fill(_overCharge, 0);
        if (_leftTime) {
            _leftTime->SetText(TimerText());
            _leftTime->GetGameObject()->SetActive(true);
        }
    } else {
        // Here c is at least 1 and at most f, so f can't be 0: 3 charges of 5 fill the bar to 0.6.
        fill(_charge, float(c) / float(f));
        fill(_overCharge, 0);
    }
    if (_activeEffect && _activeEffect->IsPaused()) _activeEffect->Play();
}

std::string ItemOriginObject::TimerText() const {
    ItemOrigin* item = GetItem();
    if (!item) return {};
    // A running unlock comes before a charging battery when both could give a time.
    if (item->IsUnlocking())
        return TimeUtilities::ToMinSec(
            TimeUtilities::GetRemainingTimeFromNow(item->UnlockData()->unlockFinishTime));
    if (item->Battery() && item->Battery()->IsCharging())
        return TimeUtilities::ToMinSec(item->Battery()->RemainTime());
    return {};
}

void ItemOriginObject::Update() {
    if (!_leftTime) return;
    std::string text = TimerText();
    // An empty text is skipped, so the label keeps its last time until UpdateBatteryDisplay
    // rewrites or hides it.
    if (!text.empty()) _leftTime->SetText(std::move(text));
}

void ItemOriginObject::UnlockEffect() {
    ParticleEffects::Spawn("UnlockEffect", GetTransform().Position());
}

void ItemOriginObject::OnDisable() {
    // The item is held weakly and may be gone by now, so its battery is disposed only while the
    // item still lives.
    if (ItemOrigin* item = GetItem())
        if (ItemOriginBattery* battery = item->Battery()) battery->Dispose();
    TypedItemObject::OnDisable();
}

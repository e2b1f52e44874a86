/*
 * Fills a small row of tool, input and result pictures plus one word for a magic tool. Set draws
 * the tool's own picture, then picks one method by the item's group; these methods differ in the
 * sprites, bubble flag and word they hand to Show. Show writes all four parts together, so nothing
 * from the tool shown before is left over. Apart from the tool picture, the content is a fixed
 * sample that does not depend on the item's level.
 */
#include "features/itemcollection/UI_ItemCollection_Bottom_Magic.h"

#include <algorithm>
#include <string>

#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/ItemDataSO.h"
#include "data/MagicToolType.h"
#include "engine/core/GameObject.h"
#include "features/FeatureUi.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"

bool UI_ItemCollection_Bottom_Magic::Initialize() {
    if (!UI::Initialize()) return false;
    _magicItemImage = Utilities::FindChild<UI_Image>(this, "image_MagicItem");
    _subItemImage = Utilities::FindChild<UI_Image>(this, "image_SubItem");
    _bubbleTr = Utilities::FindChild(GetGameObject(), "image_Bubble");
    _resultItemImage = Utilities::FindChild<UI_Image>(this, "image_ResultItem");
    _summaryText = Utilities::FindChild<UI_Text>(this, "text_Summary");
    return true;
}

void UI_ItemCollection_Bottom_Magic::Set(const BoardItemProperty* prop) {
    Initialize();
    _prop = prop;
    if (!prop) return;
    // The group number of a magic tool item doubles as its MagicToolType value.
    const auto tool = static_cast<MagicToolType>(prop->group);
    // Joker and opener have a single level; the other tools are shown at a level that looks the part.
    const bool ownLevel = tool == MagicToolType::Joker || tool == MagicToolType::Opener;
    // A clock of level 2 is drawn as level 4 and one of level 6 stays at 6, while a joker or
    // opener keeps its own level.
    const int level = ownLevel ? prop->value : std::max(prop->value, 4);
    if (_magicItemImage) _magicItemImage->SetSprite(FeatureUi::BoardItemSprite(prop->group, level));
    switch (tool) {
    case MagicToolType::Stamp:
        SetStamp();
        break;
    case MagicToolType::Scissors:
        SetScissor();
        break;
    case MagicToolType::Clock:
        SetClock();
        break;
    case MagicToolType::Dart:
        SetDart();
        break;
    case MagicToolType::Joker:
        SetJoker();
        break;
    case MagicToolType::Opener:
        SetOpener();
        break;
    default:
        break;
    }
}

// A part whose child was not found is skipped. The sprites are taken by value so that they can be
// moved on to the images.
void UI_ItemCollection_Bottom_Magic::Show(std::shared_ptr<const eng::Sprite> sub, bool bubble,
                                          std::shared_ptr<const eng::Sprite> result,
                                          std::string_view summary) {
    if (_subItemImage) _subItemImage->SetSprite(std::move(sub));
    if (_bubbleTr) _bubbleTr->SetActive(bubble);
    if (_resultItemImage) _resultItemImage->SetSprite(std::move(result));
    if (_summaryText) _summaryText->SetText(std::string(summary));
}

void UI_ItemCollection_Bottom_Magic::SetStamp() {
    Show(FeatureUi::BoardItemSprite(SAMPLE_GROUP, SAMPLE_LEVEL), false, FeatureUi::Sprite("ICON_MERGE_ITEM"),
         "DOUBLE!");
}

void UI_ItemCollection_Bottom_Magic::SetScissor() {
    Show(FeatureUi::BoardItemSprite(SAMPLE_GROUP, SAMPLE_LEVEL), false, FeatureUi::Sprite("ICON_SPLIT_ITEM"),
         "SPLIT!");
}

void UI_ItemCollection_Bottom_Magic::SetClock() {
    Show(FeatureUi::Sprite("ui_item_collection_Object_Battery_1"), false,
         FeatureUi::Sprite("ui_item_collection_Object_Battery_2"), "FULL!");
}

// The one tool that passes true for the bubble; the others pass false, which hides it again.
void UI_ItemCollection_Bottom_Magic::SetDart() {
    Show(FeatureUi::BoardItemSprite(SAMPLE_GROUP, SAMPLE_LEVEL), true, FeatureUi::Sprite("ICON_BUBBLE"),
         "POP!");
}

// The result is the sample one level up, 4 + 1 = 5, so the sample group needs a sprite for both
// levels.
void UI_ItemCollection_Bottom_Magic::SetJoker() {
    Show(FeatureUi::BoardItemSprite(SAMPLE_GROUP, SAMPLE_LEVEL), false,
         FeatureUi::BoardItemSprite(SAMPLE_GROUP, SAMPLE_LEVEL + 1), "LV UP!");
}

// Both sprite names come from the resource of the chest's level 1 row: a resource called box would
// give box_c as the input and box_o as the result.
void UI_ItemCollection_Bottom_Magic::SetOpener() {
    DataManager* data = Main::Data();
    const ItemDataSO* table = data ? data->ItemDataSo() : nullptr;
    const BoardItemProperty* chest = table ? table->GetProperty(CHEST_GROUP, 1) : nullptr;
    const std::string resource = chest ? chest->resource : std::string();
    Show(FeatureUi::Sprite(resource + "_c"), false, FeatureUi::Sprite(resource + "_o"), "OPEN!");
}

/*
 * Wraps the lookups that popups share, so that each call finds its manager through Main and has an
 * answer when that manager is missing. Texts fall back to the bracketed key, and sprites to the
 * asset store or to none.
 */
#include "features/FeatureUi.h"

#include <fmt/format.h>

#include "board/views/BoardToast.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "ui/UIManager.h"

std::string FeatureUi::General(std::string_view key) {
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::General, key) : "[" + std::string(key) + "]";
}

std::string FeatureUi::GeneralFormat(std::string_view key, int64_t value) {
    LocalizationManager* locale = Main::Locale();
    if (!locale) return "[" + std::string(key) + "]";
    // The argument is named "0" to match the {0} in the text.
    return locale->Get(LocaleTableName(LocaleTable::General), key, "0", eng::FormatValue(value));
}

std::string FeatureUi::ItemGroupName(int group) {
    const std::string key = fmt::format("item_group_{}", group);
    LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::Item, key) : "[" + key + "]";
}

std::shared_ptr<const eng::Sprite> FeatureUi::BoardItemSprite(int group, int value) {
    ResourceManager* resources = Main::Resource();
    return resources ? resources->GetBoardItemSprite(group, value) : nullptr;
}

std::shared_ptr<const eng::Sprite> FeatureUi::Sprite(std::string_view name) {
    // With a resource manager its answer is final, even an empty one; the asset store is asked
    // only without the manager.
    if (ResourceManager* resources = Main::Resource()) return resources->GetSprite(name);
    return eng::Assets::FindSpriteShared(name);
}

eng::Vec3 FeatureUi::ScreenPosition(const eng::Component* control) {
    return control ? control->GetTransform().Position() : eng::Vec3{};
}

void FeatureUi::ToastAbovePopups(std::string_view key) {
    UIManager* ui = Main::UI();
    // With popups at order 20 the toast gets 21; with no UI manager it uses MESSAGE_ORDER.
    BoardToast::ShowMessage(key, ui ? ui->PopupOrder() + 1 : BoardToast::MESSAGE_ORDER);
}

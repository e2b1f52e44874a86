/*
 * Maps a character type to the name of its skeleton asset, reporting a type that has no entry.
 */
#include "data/CharacterSkeletonConfig.h"

#include "engine/base/Log.h"

const std::map<CharacterType, std::string>& CharacterSkeletonConfig::SkeletonDataNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::map<CharacterType, std::string> names = {
        {CharacterType::Tamsel, "Cha_P1_SkeletonData"},  {CharacterType::Pimsy, "Cha_P2_SkeletonData"},
        {CharacterType::Kelpa, "Cha_P3_SkeletonData"},   {CharacterType::Human, "Cha_H_SkeletonData"},
        {CharacterType::Customer, "Cha_C_SkeletonData"}, {CharacterType::Animal, "Cha_A_SkeletonData"},
    };
    return names;
}

std::string CharacterSkeletonConfig::GetSkeletonDataName(CharacterType type) {
    const auto& names = SkeletonDataNames();
    auto it = names.find(type);
    // None has no entry and so takes the error path below.
    if (it != names.end()) return it->second;
    eng::Log::ErrorF("[CharacterSkeletonConfig] no skeleton data for character type {}",
                     Enums::ToString(type));
    return "";
}

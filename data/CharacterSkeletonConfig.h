#pragma once
/// The skeleton data asset of each character type.
#include <map>
#include <string>

#include "data/CharacterType.h"

class CharacterSkeletonConfig {
public:
    static const std::map<CharacterType, std::string>& SkeletonDataNames();
    /// The asset name; the empty text and an error log for None or any other type without an entry.
    static std::string GetSkeletonDataName(CharacterType type);
};

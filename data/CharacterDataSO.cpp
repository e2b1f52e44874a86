/*
 * Keeps the character rows and answers lookups by id, by type and for the collection book. The two
 * groupings are built on first request and kept in mutable caches, the collection book list being
 * built from the type grouping. Both caches hold raw pointers to rows owned by the shared pointers
 * in the table, so Clear and AddItem drop them, and references returned earlier end with them.
 */
#include "data/CharacterDataSO.h"

#include "engine/base/Log.h"

void CharacterDataSO::Clear() {
    properties.clear();
    DropCaches();
}

void CharacterDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    properties.push_back(std::dynamic_pointer_cast<CharacterProperty>(item));
    DropCaches();
}

void CharacterDataSO::DropCaches() {
    // An absent optional means not built yet, so even the grouping of an empty table is built just
    // once.
    _charactersByType.reset();
    _collectionBookCache.reset();
}

const CharacterProperty* CharacterDataSO::GetCharacter(int id) const {
    for (const auto& row : properties)
        if (row && row->id == id) return row.get();
    // With a fallback index of 4, a table of four rows fails here and one of five passes.
    if (properties.size() <= FALLBACK_INDEX) {
        eng::Log::ErrorF("[CharacterDataSO] no character {} and no fallback row", id);
        return nullptr;
    }
    return properties[FALLBACK_INDEX].get();
}

const OrderedMap<CharacterType, CharacterDataSO::Rows>& CharacterDataSO::GetAllCharactersByType() const {
    if (!_charactersByType) {
        _charactersByType.emplace();
        for (const auto& row : properties)
            if (row) (*_charactersByType)[row->characterType].push_back(row.get());
    }
    return *_charactersByType;
}

CharacterDataSO::Rows CharacterDataSO::GetCharactersByType(CharacterType type) const {
    const Rows* rows = GetAllCharactersByType().Find(type);
    return rows ? *rows : Rows{};
}

const std::vector<CharacterDataSO::Rows>& CharacterDataSO::GetCollectionBookCharacters() const {
    if (!_collectionBookCache) {
        Rows story;
        // Story rows are grouped by this type order, even if the table interleaves them. Human and
        // Animal rows enter neither list, so the registration totals leave them out.
        for (CharacterType type : {CharacterType::Tamsel, CharacterType::Pimsy, CharacterType::Kelpa}) {
            const Rows rows = GetCharactersByType(type);
            story.insert(story.end(), rows.begin(), rows.end());
        }
        _collectionBookCache =
            std::vector<Rows>{std::move(story), GetCharactersByType(CharacterType::Customer)};
    }
    return *_collectionBookCache;
}

void CharacterDataSO::GetCollectionRegistrationInfo(const IsRegistered& isRegistered, int& registered,
                                                    int& total) const {
    registered = 0;
    total = 0;
    for (const Rows& rows : GetCollectionBookCharacters()) {
        for (const CharacterProperty* row : rows) {
            ++total;
            if (isRegistered(row->id)) ++registered;
        }
    }
}

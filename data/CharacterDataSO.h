#pragma once
/// The character table, grouped by character type for the character views and the collection book.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/CharacterProperty.h"
#include "data/OrderedMap.h"

class CharacterDataSO : public BaseDataSo {
public:
    using Row = CharacterProperty;
    using Rows = std::vector<const CharacterProperty*>;
    /// Whether the action log has counted the character id as registered ("character/{id}").
    using IsRegistered = std::function<bool(int id)>;

    /// The rows in table order; a null entry (a row of another class) is skipped by every lookup.
    std::vector<std::shared_ptr<CharacterProperty>> properties;

    void Clear() override;
    /// Appends the row (another class appends a null entry) and drops both caches.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;

    /// The first row with the id; when none has it, the fifth row; null (and an error log) when the table has
    /// fewer than five rows.
    const CharacterProperty* GetCharacter(int id) const;
    /// The type's rows in table order; empty for a type without rows.
    Rows GetCharactersByType(CharacterType type) const;
    /// Type to rows; types in order of first appearance.
    const OrderedMap<CharacterType, Rows>& GetAllCharactersByType() const;
    /// Two lists: the story characters (types 1, 2, 3 in that order), then the customers.
    const std::vector<Rows>& GetCollectionBookCharacters() const;
    /// Over both collection lists: total rows and how many of them are registered.
    void GetCollectionRegistrationInfo(const IsRegistered& isRegistered, int& registered, int& total) const;

private:
    static constexpr std::size_t FALLBACK_INDEX = 4;

    void DropCaches();

    mutable std::optional<OrderedMap<CharacterType, Rows>> _charactersByType;
    mutable std::optional<std::vector<Rows>> _collectionBookCache;
};

#pragma once
/// A type's listing of its own fields, for the developer readout Extensions::ObjectToString. There is no
/// reflection to find fields with, so a type that wants to be read out names them itself, in declaration
/// order.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/utilities/Enums.h"

class IFieldListing;

/// One field: a value with its text, an object of a named type, or an array of a named type with its
/// elements. A missing text, object or array reads as "NULL".
struct FieldEntry {
    enum class Kind { Value, Object, Array };

    std::string name;
    Kind kind = Kind::Value;
    /// Value: its text.
    std::optional<std::string> text;
    /// Object and Array: the field type's name.
    std::string typeName;
    const IFieldListing* object = nullptr;
    /// Array: its elements, a missing element as null; no array at all when empty of a value.
    std::optional<std::vector<const IFieldListing*>> elements;

    static FieldEntry Text(std::string name, std::optional<std::string> text) {
        FieldEntry entry;
        entry.name = std::move(name);
        entry.text = std::move(text);
        return entry;
    }
    /// Numbers in decimal, bools as True and False, enumeration members by name.
    template <class T> static FieldEntry Value(std::string name, T value) {
        if constexpr (std::is_same_v<T, bool>)
            return Text(std::move(name), value ? "True" : "False");
        else if constexpr (std::is_enum_v<T>)
            return Text(std::move(name), Enums::ToString(value));
        else
            return Text(std::move(name), std::to_string(value));
    }
    static FieldEntry Object(std::string name, std::string typeName, const IFieldListing* object) {
        FieldEntry entry;
        entry.name = std::move(name);
        entry.kind = Kind::Object;
        entry.typeName = std::move(typeName);
        entry.object = object;
        return entry;
    }
    static FieldEntry Array(std::string name, std::string typeName,
                            std::optional<std::vector<const IFieldListing*>> elements) {
        FieldEntry entry;
        entry.name = std::move(name);
        entry.kind = Kind::Array;
        entry.typeName = std::move(typeName);
        entry.elements = std::move(elements);
        return entry;
    }
};

class IFieldListing {
public:
    virtual ~IFieldListing() = default;
    /// The object's own text: its full type name unless the type says more.
    virtual std::string ObjectText() const = 0;
    /// Every instance field, in declaration order.
    virtual std::vector<FieldEntry> Fields() const = 0;

protected:
    IFieldListing() = default;
    IFieldListing(const IFieldListing&) = default;
    IFieldListing& operator=(const IFieldListing&) = default;
};

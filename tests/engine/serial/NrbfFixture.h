/*
 * Defines plain C++ types along with the descriptors that give the serializer their stream names
 * and fields, a function that fills a Root and one that turns a Root into text. A class type has a
 * static NrbfDescribe(), which builds its descriptor on the first call and returns the same object
 * afterwards; the enum has a free overload instead. A new saved field needs an entry in the
 * descriptor, a value in MakeFixture and a place in Describe, or its loss would go unnoticed.
 * Changes to names, fields or values also change the stream that the tests compare with
 * data/fixture.bin.
 */
#pragma once
/// The serializer tests' fixture: one small class graph using every construct, mirrored in C# by
/// data/FixtureGen.cs (which produced the reference streams in data/).
#include "engine/serial/NrbfClass.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fixture {

inline const std::string LIBRARY = "NrbfFixture, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The gap before Blue separates value from position: Blue has to come back as 7, not 2.
enum class Color : int32_t { Red = 0, Green = 1, Blue = 7 };
// The argument's value is not used; its type selects this overload.
inline eng::NrbfEnumName NrbfDescribe(Color) {
    return {"Fixture.Color", LIBRARY};
}

// Described as a struct, so the stream holds a copy at each use and no sharing, unlike Item.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;

    static const eng::NrbfClass<Point>& NrbfDescribe() {
        static const auto c = eng::NrbfClass<Point>("Fixture.Point", LIBRARY, eng::NrbfClassKind::Struct)
                                  .Field("x", &Point::x)
                                  .Field("y", &Point::y);
        return c;
    }
};

// A generic wrapper whose stream name includes the qualified name of T, so PrefValue<bool> and
// PrefValue<Color> are different classes to the reader.
template <class T> struct PrefValue {
    // The braces give 0, false, Red or an empty string, which is what a wrapper reads as when the
    // stream has null in its place.
    T _value{};
    bool operator==(const PrefValue&) const = default;

    static const eng::NrbfClass<PrefValue>& NrbfDescribe() {
        static const auto c = eng::NrbfClass<PrefValue>(eng::NrbfGenericName("Vantrel.Preference.PrefValue`1",
                                                                             {eng::NrbfQualifiedName<T>()}),
                                                        LIBRARY)
                                  .Field("_value", &PrefValue::_value);
        return c;
    }
};

struct Item {
    int32_t id = 0;
    std::string name;
    Color color = Color::Red;
    Point pos;
    std::vector<int32_t> tags;
    // Lets tests build chains and loops, which the writer's depth and cycle checks need.
    std::shared_ptr<Item> next;
    int readHooks = 0; // not saved: counts OnRead calls

    // Runs once for an object that was read. A count of 2 on a shared item would mean it was read
    // again at a second reference.
    void OnRead() { ++readHooks; }

    static const eng::NrbfClass<Item>& NrbfDescribe() {
        static const auto c = eng::NrbfClass<Item>("Fixture.Item", LIBRARY)
                                  .Field("id", &Item::id)
                                  .Field("name", &Item::name)
                                  .Field("color", &Item::color)
                                  .Field("pos", &Item::pos)
                                  .Field("tags", &Item::tags)
                                  .Field("next", &Item::next)
                                  .OnRead(&Item::OnRead);
        return c;
    }
};

// Holds one member for nearly every mapping the serializer knows: scalars, a struct and a class by
// value, shared pointers, collections and wrappers. The same C++ vector becomes a list, a stack or
// an array depending on the tag given in the descriptor.
struct Root {
    int64_t big = 0;
    int32_t small = 0;
    uint32_t unsignedValue = 0;
    bool flag = false;
    float ratio = 0;
    double precise = 0;
    eng::NrbfDecimal money;
    std::string text;
    Color color = Color::Red;
    Point point;
    Item item;
    std::shared_ptr<Item> sharedA;
    std::shared_ptr<Item> sharedB;
    std::shared_ptr<Item> missing;
    std::vector<std::shared_ptr<Item>> items;
    std::vector<int32_t> numbers;
    std::vector<std::string> history; // Stack<string>, bottom first
    // std::map iterates in key order, so neither the text nor repeated saves depend on the order
    // of insertion.
    std::map<std::string, int32_t> counts;
    std::map<int32_t, std::shared_ptr<Item>> byId;
    std::map<std::string, int32_t> emptyCounts;
    std::map<Color, int32_t> byColor;
    PrefValue<int64_t> gold;
    PrefValue<int32_t> level;
    PrefValue<std::string> nick;
    PrefValue<bool> muted;
    PrefValue<Color> sort;
    std::vector<int32_t> intArray;
    std::vector<std::string> names;
    std::vector<Point> points;
    std::vector<Point> pointList;
    int32_t lives = 3; // saved, with a constructor value: absent from a stream it reads as 0
    int unsaved = 99;  // not saved: keeps its constructor value on reading
    // Not saved. MakeFixture leaves it false, so true shows that the OnRead hook of the descriptor
    // has run.
    bool readHook = false;

    int32_t Hidden() const { return _hidden; }
    void SetHidden(int32_t v) { _hidden = v; }

    static const eng::NrbfClass<Root>& NrbfDescribe() {
        // A vector without a tag is stored as the framework's List; NrbfAsStack and NrbfAsArray
        // choose the other layouts. unsaved and readHook have no entry and so never reach the
        // stream.
        static const auto c = eng::NrbfClass<Root>("Fixture.Root", LIBRARY)
                                  .Field("big", &Root::big)
                                  .Field("small", &Root::small)
                                  .Field("unsignedValue", &Root::unsignedValue)
                                  .Field("flag", &Root::flag)
                                  .Field("ratio", &Root::ratio)
                                  .Field("precise", &Root::precise)
                                  .Field("money", &Root::money)
                                  .Field("text", &Root::text)
                                  .Field("color", &Root::color)
                                  .Field("point", &Root::point)
                                  .Field("item", &Root::item)
                                  .Field("sharedA", &Root::sharedA)
                                  .Field("sharedB", &Root::sharedB)
                                  .Field("missing", &Root::missing)
                                  .Field("items", &Root::items)
                                  .Field("numbers", &Root::numbers)
                                  .Field("history", &Root::history, eng::NrbfAsStack{})
                                  .Field("counts", &Root::counts)
                                  .Field("byId", &Root::byId)
                                  .Field("emptyCounts", &Root::emptyCounts)
                                  .Field("byColor", &Root::byColor)
                                  .Field("gold", &Root::gold)
                                  .Field("level", &Root::level)
                                  .Field("nick", &Root::nick)
                                  .Field("muted", &Root::muted)
                                  .Field("sort", &Root::sort)
                                  .Field("intArray", &Root::intArray, eng::NrbfAsArray{})
                                  .Field("names", &Root::names, eng::NrbfAsArray{})
                                  .Field("points", &Root::points, eng::NrbfAsArray{})
                                  .Field("pointList", &Root::pointList)
                                  .Field("lives", &Root::lives)
                                  .Property("hidden", &Root::Hidden, &Root::SetHidden)
                                  .OnRead([](Root& r) { r.readHook = true; });
        return c;
    }

private:
    // Saved under the name "hidden" through the getter and setter, the one member described by
    // Property and not by Field.
    int32_t _hidden = 0;
};

// Leaves pos, tags and next at their defaults; the caller sets them where needed.
inline std::shared_ptr<Item> MakeItem(int32_t id, std::string name, Color color) {
    auto item = std::make_shared<Item>();
    item->id = id;
    item->name = std::move(name);
    item->color = color;
    return item;
}

/// Non-default content in every field; sharedA, sharedB, items[0] and byId[6] are one object.
inline Root MakeFixture() {
    // missing and emptyCounts are not set below: they are the null reference and the empty
    // dictionary of the sample.
    Root r;
    r.big = -9876543210123;
    r.small = -42;
    // Above the int32 maximum of 2147483647, so reading it as signed would show -294967296.
    r.unsignedValue = 4000000000u;
    r.flag = true;
    r.ratio = 1.5f;
    r.precise = 0.1;
    // The trailing zero shows that the text is kept; a trip through a number would give 4.49.
    r.money = {"4.490"};
    // One round adds 11 bytes but 8 characters, so the whole is 132 bytes and 96 characters. A
    // length above 127 takes two bytes in the stream, and counting characters instead of bytes
    // would give a wrong length.
    for (int i = 0; i < 12; ++i)
        r.text += "h\xC3\xA9llo \xE2\x9C\x93 ";
    r.color = Color::Blue;
    r.point = {3, -4};
    r.item.id = 5;
    r.item.name = "five";
    r.item.color = Color::Green;
    r.item.pos = {1, 2};
    r.item.tags = {7, 8, 9};
    r.sharedA = MakeItem(6, "six", Color::Blue);
    r.sharedA->next = MakeItem(60, "sixty", Color::Red);
    r.sharedB = r.sharedA;
    // One list with a shared item, an item of its own and a null.
    r.items = {r.sharedA, MakeItem(7, "five", Color::Red), nullptr};
    // The sizes matter to NrbfClassTest: 5 numbers give capacity 8, 3 stack entries and 1 listed
    // point give 4, and 4 counts give 7 buckets.
    r.numbers = {1, 2, 3, 4, 5};
    r.history = {"bottom", "middle", "top"};
    r.counts = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    r.byId = {{6, r.sharedA}, {8, MakeItem(8, "eight", Color::Green)}};
    r.byColor = {{Color::Green, 3}, {Color::Blue, 9}};
    r.gold._value = 500;
    r.level._value = 12;
    r.nick._value = "Nick";
    r.muted._value = true;
    r.sort._value = Color::Green;
    r.intArray = {10, -20, 30};
    // Has a repeated and an empty string, two cases a string table could get wrong.
    r.names = {"x", "", "x"};
    r.points = {{1, 1}, {2, 2}};
    r.pointList = {{5, 6}};
    r.lives = 8;
    r.SetHidden(77);
    return r;
}

/// A canonical text of the saved content; objects reached through shared_ptr are numbered on first sight, so
/// two texts are equal only if the sharing is too.
inline std::string Describe(const Root& r) {
    // Keyed by address, which is valid while r lives. readHooks and readHook stay out of the text,
    // because they differ between a Root that was built and one that was read.
    std::map<const Item*, int> seen;
    std::string s;
    auto point = [](const Point& p) { return std::to_string(p.x) + "/" + std::to_string(p.y); };
    auto ints = [](const std::vector<int32_t>& v) {
        std::string t;
        for (int32_t i : v)
            t += std::to_string(i) + " ";
        return t;
    };
    // Declared before it is filled because body and shared call each other; it is assigned before
    // the first call of either.
    std::function<std::string(const Item&)> body;
    auto shared = [&](const std::shared_ptr<Item>& it) -> std::string {
        if (!it) return "null";
        auto known = seen.find(it.get());
        if (known != seen.end()) return "#" + std::to_string(known->second);
        const int id = int(seen.size()) + 1;
        // The number is stored before the body is written, so a loop of items ends in a number
        // instead of endless recursion. The first meeting gives "#1{6,six,...}" and a later one
        // gives "#1".
        seen[it.get()] = id;
        return "#" + std::to_string(id) + body(*it);
    };
    body = [&](const Item& it) {
        return "{" + std::to_string(it.id) + "," + it.name + "," + std::to_string(int(it.color)) + "," +
               point(it.pos) + ",[" + ints(it.tags) + "]," + shared(it.next) + "}";
    };
    // std::to_string prints six decimals, 1.5 as 1.500000, so finer differences show in the byte
    // comparisons and not here.
    s += std::to_string(r.big) + "|" + std::to_string(r.small) + "|" + std::to_string(r.unsignedValue) + "|" +
         std::to_string(r.flag) + "|" + std::to_string(r.ratio) + "|" + std::to_string(r.precise) + "|" +
         r.money.text + "|" + r.text + "|" + std::to_string(int(r.color)) + "|" + point(r.point) + "|" +
         body(r.item) + "|" + shared(r.sharedA) + "|" + shared(r.sharedB) + "|" + shared(r.missing) +
         "|items:";
    for (const auto& i : r.items)
        s += shared(i) + " ";
    s += "|" + ints(r.numbers) + "|stack:";
    for (const auto& h : r.history)
        s += h + " ";
    s += "|counts:";
    for (const auto& [k, v] : r.counts)
        s += k + "=" + std::to_string(v) + " ";
    s += "|byId:";
    for (const auto& [k, v] : r.byId)
        s += std::to_string(k) + "=" + shared(v) + " ";
    s += "|empty:" + std::to_string(r.emptyCounts.size()) + "|byColor:";
    for (const auto& [k, v] : r.byColor)
        s += std::to_string(int(k)) + "=" + std::to_string(v) + " ";
    s += "|" + std::to_string(r.gold._value) + "|" + std::to_string(r.level._value) + "|" + r.nick._value +
         "|" + std::to_string(r.muted._value) + "|" + std::to_string(int(r.sort._value)) + "|" +
         ints(r.intArray) + "|names:";
    // The brackets keep empty strings and borders visible: x, empty, x gives "<x><><x>".
    for (const auto& n : r.names)
        s += "<" + n + ">";
    s += "|points:";
    for (const auto& p : r.points)
        s += point(p) + " ";
    s += "|pointList:";
    for (const auto& p : r.pointList)
        s += point(p) + " ";
    s += "|" + std::to_string(r.lives) + "|" + std::to_string(r.Hidden());
    return s;
}

} // namespace fixture

#pragma once
/// Helpers on objects, collections, vectors, colours and texts that screens and views share.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/tween/TweenHandle.h"
#include "frame/utilities/FieldListing.h"
#include "frame/utilities/Utilities.h"

namespace eng {
class Graphic;
class RectTransform;
class ScrollRect;
} // namespace eng
class UI_Popup;

/// Collections are std::vector (fixed arrays and growable lists alike). Random draws come from the game's
/// shared generator; integer draws from a to b include both ends. Operations on an empty collection that have
/// no element to give log an error and give T{} instead.
class Extensions {
public:
    // Object lookup: the same as Utilities.

    template <class T> static T* FindChild(const eng::GameObject* object, std::string_view name) {
        return Utilities::FindChild<T>(object, name);
    }
    template <class T> static T* FindChild(const eng::Component* owner, std::string_view name) {
        return Utilities::FindChild<T>(owner, name);
    }
    static eng::GameObject* FindChild(eng::GameObject* object, std::string_view name) {
        return Utilities::FindChild(object, name);
    }
    template <class T> static T* FindChildDirect(const eng::GameObject* object, std::string_view name) {
        return Utilities::FindChildDirect<T>(object, name);
    }
    template <class T> static T* FindChildDirect(const eng::Component* owner, std::string_view name) {
        return Utilities::FindChildDirect<T>(owner, name);
    }
    static eng::GameObject* FindChildDirect(eng::GameObject* object, std::string_view name) {
        return Utilities::FindChildDirect(object, name);
    }
    template <class T> static T* GetOrAddComponent(eng::GameObject* object) {
        return Utilities::GetOrAddComponent<T>(object);
    }
    template <class T> static T* GetOrSetComponent(eng::GameObject* object) {
        return Utilities::GetOrAddComponent<T>(object);
    }

    /// The first index whose element equals `t`, or -1.
    template <class T, class U> static int IndexOf(const std::vector<T>& array, const U& t) {
        auto it = std::find(array.begin(), array.end(), t);
        return it == array.end() ? -1 : int(it - array.begin());
    }

    // Tween awaits.

    /// Ends once the tween is no longer alive (killed, or completed with auto-kill on), tested once a frame;
    /// at once for a dead handle. Cancelling the token, also before the call, kills the tween without
    /// completing it (it stays where it is, its completion callbacks do not run) and ends the await with
    /// eng::OperationCanceledException.
    static eng::Task<void> ToAwaitable(eng::TweenHandle tween, eng::CancellationToken cancellationToken = {});
    static eng::Task<void> ToAwaitable(eng::SequenceHandle sequence,
                                       eng::CancellationToken cancellationToken = {});

    // Collections.

    template <class T> static bool IsNullOrEmpty(const std::vector<T>* list) {
        return !list || list->empty();
    }
    template <class T> static bool IsInRange(const std::vector<T>& list, int value) {
        return value >= 0 && size_t(value) < list.size();
    }
    template <class T> static bool IsLast(const std::vector<T>& list, int index) {
        return int64_t(list.size()) == int64_t(index) + 1;
    }
    template <class T> static T Last(const std::vector<T>& list) {
        if (list.empty()) return Empty<T>("Last");
        return list.back();
    }
    template <class T> static T GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) return Empty<T>("GetRandomItem");
        return list[size_t(eng::Random::RangeInclusive(0, int(list.size()) - 1))];
    }
    template <class T> static T GetByIndexOrRandom(const std::vector<T>& list, int index) {
        return IsInRange(list, index) ? list[size_t(index)] : GetRandomItem(list);
    }
    /// A random element passing the predicate, each element tested at most once; T{} when none passes.
    template <class T, class Pred> static T FindRandomOrder(const std::vector<T>& list, Pred predicate) {
        std::vector<size_t> candidates(list.size());
        std::iota(candidates.begin(), candidates.end(), size_t(0));
        while (!candidates.empty()) {
            size_t pos = size_t(eng::Random::RangeInclusive(0, int(candidates.size()) - 1));
            size_t index = candidates[pos];
            candidates.erase(candidates.begin() + std::ptrdiff_t(pos));
            if (predicate(list[index])) return list[index];
        }
        return T{};
    }
    /// `count` distinct indices in draw order, each drawn again until it is new. A count beyond the size is
    /// cut to the size (there would be no new index left to draw).
    template <class T>
    static std::vector<int> GetUniqueRandomObjectIDs(const std::vector<T>& list, int count) {
        return UniqueIndices(list.size(), count);
    }
    template <class T> static std::vector<T> GetUniqueRandomObjects(const std::vector<T>& list, int count) {
        std::vector<T> out;
        for (int index : UniqueIndices(list.size(), count))
            out.push_back(list[size_t(index)]);
        return out;
    }
    /// In place: while n > 1, draw k from 0 to n - 1, lower n and swap the elements at n and k.
    template <class T> static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = size_t(eng::Random::RangeInclusive(0, int(n) - 1));
            --n;
            std::swap(list[n], list[k]);
        }
    }
    template <class T, class F> static auto Convert(const std::vector<T>& array, F converter) {
        std::vector<std::decay_t<std::invoke_result_t<F&, const T&>>> out;
        out.reserve(array.size());
        for (const T& element : array)
            out.push_back(converter(element));
        return out;
    }
    /// The sum of function(element) in index order: an int for an int function, a float for a float one.
    template <class T, class F> static auto Sum(const std::vector<T>& list, F function) {
        using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
        static_assert(std::is_same_v<R, int> || std::is_same_v<R, float>,
                      "Sum takes an int or float function");
        R sum = 0;
        for (const T& element : list) {
            if constexpr (std::is_same_v<R, int>)
                sum = int(uint32_t(sum) + uint32_t(function(element)));
            else
                sum += function(element);
        }
        return sum;
    }
    template <class T, class Pred> static bool Has(const std::vector<T>& list, Pred predicate) {
        return std::any_of(list.begin(), list.end(), predicate);
    }
    template <class T, class Pred> static T Find(const std::vector<T>& array, Pred predicate) {
        auto it = std::find_if(array.begin(), array.end(), predicate);
        return it == array.end() ? T{} : *it;
    }
    template <class T, class Pred> static std::vector<T> Filter(const std::vector<T>& array, Pred predicate) {
        std::vector<T> out;
        std::copy_if(array.begin(), array.end(), std::back_inserter(out), predicate);
        return out;
    }
    template <class T, class Action> static void ForEach(const std::vector<T>& array, Action action) {
        for (const T& element : array)
            action(element);
    }
    /// One information line function(element) per element.
    template <class T, class F> static void Display(const std::vector<T>& list, F function) {
        for (const T& element : list)
            eng::Log::Info(std::string(function(element)));
    }
    template <class T> static std::vector<T> MakeCopy(const std::vector<T>& list) { return list; }
    /// The first length - count elements; empty when count reaches the length, all of them for a negative
    /// count.
    template <class T> static std::vector<T> DropLast(const std::vector<T>& array, int count) {
        size_t drop = std::min(size_t(std::max(count, 0)), array.size());
        return std::vector<T>(array.begin(), array.end() - std::ptrdiff_t(drop));
    }
    /// `length` elements from `index`; a range reaching outside the data is logged and cut to the data.
    template <class T> static std::vector<T> SubArray(const std::vector<T>& data, int index, int length) {
        int64_t size = int64_t(data.size());
        if (index < 0 || length < 0 || int64_t(index) + length > size)
            eng::Log::ErrorF("[Extensions] SubArray: {} elements from {} do not lie inside {}", length, index,
                             size);
        int64_t first = std::clamp<int64_t>(index, 0, size);
        int64_t last = std::clamp<int64_t>(int64_t(index) + std::max(length, 0), first, size);
        return std::vector<T>(data.begin() + first, data.begin() + last);
    }
    /// Every element not equal to the item, in order.
    template <class T, class U>
    static std::vector<T> Remove(const std::vector<T>& array, const U& itemToRemove) {
        std::vector<T> out;
        for (const T& element : array)
            if (!(element == itemToRemove)) out.push_back(element);
        return out;
    }
    /// True for the same object; false when either is missing or the counts differ; else element-wise ==.
    template <class T> static bool ArraysEqual(const std::vector<T>* a, const std::vector<T>* b) {
        if (a == b) return true;
        if (!a || !b) return false;
        return *a == *b;
    }
    /// A copy ordered by ascending sortFun(element); equal keys come in no set order.
    template <class T, class F> static std::vector<T> Sort(const std::vector<T>& array, F sortFun) {
        return SortByKey(array, sortFun, false);
    }
    template <class T, class F> static std::vector<T> SortRevese(const std::vector<T>& array, F sortFun) {
        return SortByKey(array, sortFun, true);
    }
    /// Adds `value` to the key's entry, creating it; returns the new value.
    template <class Map>
    static int AddOrAdjust(Map& dictionary, const typename Map::key_type& key, int value) {
        auto [it, added] = dictionary.try_emplace(key, value);
        if (!added) it->second = int(uint32_t(it->second) + uint32_t(value));
        return it->second;
    }
    /// Sets the key's entry, creating it; returns `value`.
    template <class Map>
    static const typename Map::mapped_type& AddOrSet(Map& dictionary, const typename Map::key_type& key,
                                                     const typename Map::mapped_type& value) {
        dictionary.insert_or_assign(key, value);
        return value;
    }
    template <class Map, class Action> static void ForEachKey(const Map& dictionary, Action action) {
        for (const auto& entry : dictionary)
            action(entry.first);
    }
    template <class Map, class Action> static void ForEachValue(const Map& dictionary, Action action) {
        for (const auto& entry : dictionary)
            action(entry.second);
    }

    // Vectors; each returns a new vector.

    static eng::Vec3 AddFloat(eng::Vec3 v, float f) { return {v.x + f, v.y + f, v.z + f}; }
    static eng::Vec2 AddFloat(eng::Vec2 v, float f) { return {v.x + f, v.y + f}; }
    static eng::Vec3 AddToX(eng::Vec3 v, float a) { return {v.x + a, v.y, v.z}; }
    static eng::Vec3 AddToY(eng::Vec3 v, float a) { return {v.x, v.y + a, v.z}; }
    static eng::Vec3 AddToZ(eng::Vec3 v, float a) { return {v.x, v.y, v.z + a}; }
    static eng::Vec2 AddToX(eng::Vec2 v, float a) { return {v.x + a, v.y}; }
    static eng::Vec2 AddToY(eng::Vec2 v, float a) { return {v.x, v.y + a}; }
    static eng::Vec3 MultX(eng::Vec3 v, float a) { return {v.x * a, v.y, v.z}; }
    static eng::Vec3 MultY(eng::Vec3 v, float a) { return {v.x, v.y * a, v.z}; }
    static eng::Vec3 MultZ(eng::Vec3 v, float a) { return {v.x, v.y, v.z * a}; }
    static eng::Vec2 MultX(eng::Vec2 v, float a) { return {v.x * a, v.y}; }
    static eng::Vec2 MultY(eng::Vec2 v, float a) { return {v.x, v.y * a}; }
    static eng::Vec3 SetX(eng::Vec3 v, float a) { return {a, v.y, v.z}; }
    static eng::Vec3 SetY(eng::Vec3 v, float a) { return {v.x, a, v.z}; }
    static eng::Vec3 SetZ(eng::Vec3 v, float z) { return {v.x, v.y, z}; }
    static eng::Vec2 SetX(eng::Vec2 v, float a) { return {a, v.y}; }
    static eng::Vec2 SetY(eng::Vec2 v, float a) { return {v.x, a}; }
    static eng::Vec3 SetAll(eng::Vec3, float a) { return {a, a, a}; }
    static eng::Vec3 Mult(eng::Vec3 v, eng::Vec3 o) { return {v.x * o.x, v.y * o.y, v.z * o.z}; }
    static eng::Vec3 Divide(eng::Vec3 v, eng::Vec3 o) { return {v.x / o.x, v.y / o.y, v.z / o.z}; }
    static eng::Vec3 ToVector3(float f) { return {f, f, f}; }
    static eng::Vec3 ToVector3(int i) { return ToVector3(float(i)); }
    static eng::Vec3 ToVector3(eng::Vec2 v2, float z) { return {v2.x, v2.y, z}; }
    static eng::Vec2 ToVector2(float f) { return {f, f}; }
    static eng::Vec2 ToVector2(int i) { return ToVector2(float(i)); }
    static eng::Vec2 xz(eng::Vec3 v) { return {v.x, v.z}; }
    static eng::Vec2 xy(eng::Vec3 v) { return {v.x, v.y}; }
    static eng::Vec3 xyz(eng::Vec4 v) { return {v.x, v.y, v.z}; }
    static eng::Vec2 xy(eng::Vec4 v) { return {v.x, v.y}; }
    /// A point on the horizontal circle (x-z plane) around the position: radius drawn from min to max, then a
    /// whole angle from 0 to 359 taken as radians.
    static eng::Vec3 GetRandomPositionAroundObject(eng::Vec3 position, float minRadius, float maxRadius);
    static eng::Vec3 GetRandomPositionAroundObject(eng::Vec3 position, float radius);
    /// A point in the axis-aligned box of this centre and half-size, drawn per axis in the order x, y, z.
    static eng::Vec3 GetRandomPosition(eng::Vec3 centre, eng::Vec3 halfSize);
    /// Per axis a draw within ±(half-size + offset); that vector rotated and added to the centre.
    static eng::Vec3 GetRandomPosition(eng::Vec3 centre, eng::Vec3 halfSize, eng::Quat rotation,
                                       float offset);

    // Colours and signs.

    static eng::Color SetAlpha(eng::Color colour, float a) { return {colour.r, colour.g, colour.b, a}; }
    /// Alpha from 0..255.
    static eng::Color SetAlpha(eng::Color colour, int a) { return SetAlpha(colour, float(a) / 255.0f); }
    static eng::Color SetAlpha(eng::Color colour, uint8_t a) { return SetAlpha(colour, float(a) / 255.0f); }
    /// "#RRGGBB" of the channels clamped to 0..1, times 255, truncated; alpha is left out.
    static std::string ToHex(eng::Color colour);
    /// +1 when a draw from 0 to 1 times `value` is below 0.5, else -1: each half of the time for 1, always +1
    /// for 0 or below.
    static int SetRandomSign(int value);
    static float SetRandomSign(float value);
    static double SetRandomSign(double value);

    // Transforms and screen elements.

    /// The world position of a screen element: under a screen-overlay canvas its pixel position converted by
    /// the screen manager's camera at the distance |camera z - worldDepth|, else its own world position;
    /// (0, 0, 0) with the error "[Extensions] Main camera not found!" when there is no camera.
    static eng::Vec3 GetWorldPosition(const eng::RectTransform* rect, float worldDepth);
    /// The screen element form for a transform that has a rectangle, else the transform's world position.
    static eng::Vec3 GetWorldPosition(const eng::Transform* transform, float worldDepth);
    /// Brings an open popup to the front of the popup manager's list; a popup that is not open stays.
    static void SetPopupToFront(UI_Popup* popup);

    /// The child at index, or null past the last child.
    static eng::Transform* TryGetChild(const eng::Transform* transform, int index);
    static eng::Transform* ResetLocal(eng::Transform* transform);
    static eng::Transform* ResetGlobal(eng::Transform* transform);
    /// Replace one component of the world position.
    static eng::Transform* SetPositionX(eng::Transform* transform, float x);
    static eng::Transform* SetPositionY(eng::Transform* transform, float y);
    static eng::Transform* SetPositionZ(eng::Transform* transform, float z);
    /// Local scale x (y) made negative when flip, positive otherwise.
    static void FlipX(eng::Transform* transform, bool flip);
    static void FlipY(eng::Transform* transform, bool flip);
    static void SetWidth(eng::Graphic* graphic, float width);
    static float GetWidth(const eng::Graphic* graphic);
    static float GetWidth(const eng::RectTransform* rect);
    static eng::RectTransform* SetAnchoredPositionX(eng::RectTransform* rect, float x);
    static eng::RectTransform* SetAnchoredPositionY(eng::RectTransform* rect, float y);
    static eng::RectTransform* SetAnchoredPositionX(eng::Graphic* graphic, float x);
    static eng::RectTransform* SetAnchoredPositionY(eng::Graphic* graphic, float y);
    static float GetAnchoredPositionX(const eng::Graphic* graphic);
    /// The element's colour with alpha a.
    static eng::Graphic* SetAlpha(eng::Graphic* graphic, float a);
    /// The main camera's screen-to-world conversion of (x, y, z); the point itself without a camera.
    static eng::Vec3 ToWorldPosition(eng::Vec2 vector, float z);

    // Scroll views; the viewport is the scroll view's viewport, its own rectangle when it has none.

    /// The target's world position in the viewport's local space lies more than half the viewport's height
    /// above the viewport's pivot.
    static bool IsTargetHigherThanViewport(const eng::ScrollRect* scroll, const eng::RectTransform* target);
    /// The target's height minus its local y reaches beyond the viewport's height.
    static bool IsTargetLowerThanViewport(const eng::ScrollRect* scroll, const eng::RectTransform* target);
    /// Moves the content so the world point (plus the offsets, in viewport space) comes to the viewport's
    /// pivot; an axis the view does not scroll on is set to 0.
    static void SnapToTarget(eng::ScrollRect* scroll, eng::Vec3 targetWorldPoint, float offsetX,
                             float offsetY);
    static void SnapTargetTop(eng::ScrollRect* scroll, const eng::RectTransform* target, float offsetX,
                              float offsetY);
    /// As SnapTargetTop with the target raised by the viewport's height less its own.
    static void SnapTargetBottom(eng::ScrollRect* scroll, const eng::RectTransform* target, float offsetX,
                                 float offsetY);

    // Texts.

    /// A space between a lower-case letter and the upper-case letter after it ("HelloWorld" gives "Hello
    /// World"); an existing single space stays single.
    static std::string AddSpaces(std::string_view value);
    /// The text between the first '[' and the last ']' after it with no ')' in between; empty when there is
    /// none.
    static std::string FindStringInsideBrackets(std::string_view value);

    /// A developer readout of an object: "NULL" for none; else "<b>" + its text + "</b>", an empty line, and,
    /// when it has fields, "Variables:" and its GetFields listing with maxDepth held to 1..10.
    static std::string ObjectToString(const IFieldListing* parentObject, int maxDepth);
    /// One line or more per field, each led by `space`: "name - text" for a value; for an array its type's
    /// name, then per element "space - Element k" and the element's fields one level in (their texts only);
    /// for an object its type's name and, while depth + 1 < maxDepth, its own listing one level in; "name -
    /// NULL" for a missing text, object or array. Every line ends in a line feed.
    static std::string GetFields(int depth, int maxDepth, std::string_view space,
                                 const IFieldListing* parentObject);

    /// `value` as a member name (letter case always ignored, whatever ignoreCase says) or a number of T;
    /// defaultValue for empty text, and with an error log for text that reads as neither.
    template <class T> static T ToEnum(std::string_view value, bool ignoreCase, T defaultValue) {
        static_assert(std::is_enum_v<T>, "T must be an enumerated type");
        (void)ignoreCase;
        if (value.empty()) return defaultValue;
        if (auto member = Utilities::ReadEnum<T>(value)) return *member;
        eng::Log::ErrorF("[Extensions] ToEnum: '{}' is no member of {}", value, EnumInfo<T>::NAME);
        return defaultValue;
    }

private:
    template <class T> static T Empty(const char* operation) {
        eng::Log::ErrorF("[Extensions] {}: the collection is empty", operation);
        return T{};
    }
    static std::vector<int> UniqueIndices(size_t size, int count);
    template <class T, class F>
    static std::vector<T> SortByKey(const std::vector<T>& array, F& sortFun, bool descending) {
        using Key = std::decay_t<std::invoke_result_t<F&, const T&>>;
        std::vector<std::pair<Key, size_t>> keys;
        keys.reserve(array.size());
        for (size_t i = 0; i < array.size(); ++i)
            keys.emplace_back(sortFun(array[i]), i);
        std::sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
            return descending ? b.first < a.first : a.first < b.first;
        });
        std::vector<T> out;
        out.reserve(array.size());
        for (const auto& key : keys)
            out.push_back(array[key.second]);
        return out;
    }
};

#pragma once
/// A map that keeps its keys in insertion order, as the tables' dictionaries enumerate them.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V> class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    /// The value of key, inserted at the end (default-constructed) when absent.
    V& operator[](const K& key) {
        auto it = _index.find(key);
        if (it != _index.end()) return _entries[it->second].second;
        _index.emplace(key, _entries.size());
        return _entries.emplace_back(key, V{}).second;
    }
    /// Inserts at the end, or replaces the value in place when the key exists.
    void InsertOrAssign(const K& key, V value) { (*this)[key] = std::move(value); }

    const V* Find(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    bool Contains(const K& key) const { return _index.contains(key); }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    /// Reorders the entries by ascending key.
    void SortByKey() {
        std::stable_sort(_entries.begin(), _entries.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < _entries.size(); ++i)
            _index[_entries[i].first] = i;
    }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<K, std::size_t> _index;
};

#pragma once
/// A saved map that enumerates its keys in the order they were first added (and keeps that order in the
/// save file), for records whose answers follow map order.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

/// Entries live in a vector in insertion order; an index finds them by key. Usable as a saved dictionary
/// field (find, emplace, iteration). Entries are never removed one by one, only all at once.
template <class K, class V> class InsertionOrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    iterator find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? _entries.end() : _entries.begin() + std::ptrdiff_t(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? _entries.end() : _entries.begin() + std::ptrdiff_t(it->second);
    }
    /// Adds at the end unless the key is present; the entry and whether it was added.
    std::pair<iterator, bool> emplace(K key, V value) {
        auto it = find(key);
        if (it != end()) return {it, false};
        _index.emplace(key, _entries.size());
        _entries.emplace_back(std::move(key), std::move(value));
        return {_entries.end() - 1, true};
    }
    void clear() {
        _entries.clear();
        _index.clear();
    }

private:
    std::vector<value_type> _entries;
    std::unordered_map<K, size_t> _index;
};

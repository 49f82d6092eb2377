// Open-addressing tables keyed by 64-bit state hashes.
#pragma once

#include <cstdint>
#include <vector>

namespace levelgen {

// Maps 64-bit hashes to values by linear probing over two parallel arrays, where key 0 marks a
// free slot. put doubles the arrays before they pass half full, so a probe always meets a gap and
// ends.
template <class V> class FlatHashMap {
public:
    FlatHashMap() : keys_(1024, 0), values_(1024) {}

    // The pointer is valid only until a put grows the table.
    const V* find(std::uint64_t key) const {
        key = fix(key);
        for (std::size_t i = key & mask(); keys_[i]; i = (i + 1) & mask())
            if (keys_[i] == key) return &values_[i];
        return nullptr;
    }
    void put(std::uint64_t key, V value) {
        if (2 * (size_ + 1) > keys_.size()) grow();
        insert(fix(key), value);
    }

private:
    // Key 0 is stored as 1, so both share one entry.
    static std::uint64_t fix(std::uint64_t key) { return key ? key : 1; }
    std::size_t mask() const { return keys_.size() - 1; }
    void insert(std::uint64_t key, V value) {
        std::size_t i = key & mask();
        while (keys_[i] && keys_[i] != key) i = (i + 1) & mask();
        if (!keys_[i]) ++size_;
        keys_[i] = key;
        values_[i] = value;
    }
    void grow() {
        std::vector<std::uint64_t> keys(keys_.size() * 2, 0);
        std::vector<V> values(keys.size());
        keys.swap(keys_);
        values.swap(values_);
        // insert counts the moved entries again.
        size_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i]) insert(keys[i], values[i]);
    }

    std::vector<std::uint64_t> keys_;
    std::vector<V> values_;
    std::size_t size_ = 0;
};

} // namespace levelgen

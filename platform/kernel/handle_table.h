// Handle tables of the kernel layer: values live under increasing numbers that are never handed out
// twice, so a stale handle finds nothing instead of another object.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

template <typename Value>
class HandleTable {
  public:
    HandleTable(uintptr_t first, uintptr_t last) : next_(first), last_(last) {}

    // 0 when the numbers are used up.
    uintptr_t add(Value value) {
        if (next_ > last_) {
            return 0;
        }
        uintptr_t id = next_++;
        entries_.emplace(id, std::move(value));
        return id;
    }
    Value* find(uintptr_t id) {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool remove(uintptr_t id) { return entries_.erase(id) > 0; }
    void clear() { entries_.clear(); }
    int size() const { return static_cast<int>(entries_.size()); }
    std::map<uintptr_t, Value>& entries() { return entries_; }

  private:
    uintptr_t next_;
    uintptr_t last_;
    std::map<uintptr_t, Value> entries_;
};

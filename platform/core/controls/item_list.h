// The items of a list box or of a combo box's list: text, an item value and a selected mark, kept in
// the order the program gave them or, for sorted lists, in letter-case-blind order.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/types.h"

struct ListItem {
    std::string text;
    DWORD data = 0;  // the item itself in an owner-drawn list without strings
    bool selected = false;
};

class ItemList {
  public:
    explicit ItemList(bool sorted) : sorted_(sorted) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    ListItem& operator[](int index) { return items_[static_cast<size_t>(index)]; }
    const ListItem& operator[](int index) const { return items_[static_cast<size_t>(index)]; }

    // At its place in the order when sorted (after equal texts), else at the end; returns the index.
    int add(ListItem item);
    // At `index` whether sorted or not, -1 meaning the end; -1 for an index past the end.
    int insert(int index, ListItem item);
    bool erase(int index);
    void clear() { items_.clear(); }

    // The searches start after `start` and wrap around; a start outside the list searches it all.
    // Letter case is ignored; -1 when nothing matches.
    int find_exact(int start, const std::string& text) const;
    int find_prefix(int start, const std::string& prefix) const;

    int first_selected() const;  // -1 when none
    int selected_count() const;
    // Clears every other mark; returns the indices whose mark changed. -1 clears them all.
    std::vector<int> select_only(int index);

  private:
    template <typename Match>
    int find_from(int start, Match match) const;

    bool sorted_;
    std::deque<ListItem> items_;  // the list of a long run loses its first item per entry
};

/*
 * Keeps list items in order, each carrying its own selected mark, and answers by index, with -1
 * for none. Only add follows the sort order; insert puts an item where it is told. Both searches
 * share one wrapping scan and ignore case.
 */
#include "platform/core/controls/item_list.h"

#include <algorithm>

#include "platform/kernel/letter_case.h"

namespace {

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    return compare_ignoring_case(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int ItemList::add(ListItem item) {
    auto place = items_.end();
    if (sorted_) {
        // upper_bound places an item after those with an equal text: adding "b" to "a", "B", "c"
        // gives index 2.
        place = std::upper_bound(
            items_.begin(), items_.end(), item,
            [](const ListItem& a, const ListItem& b) { return compare_ignoring_case(a.text, b.text) < 0; });
    }
    const auto inserted = items_.insert(place, std::move(item));
    return static_cast<int>(inserted - items_.begin());
}

int ItemList::insert(int index, ListItem item) {
    if (index == -1) {
        index = count();
    }
    if (index < 0 || index > count()) {
        return -1;
    }
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

bool ItemList::erase(int index) {
    if (!contains(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    return true;
}

template <typename Match>
int ItemList::find_from(int start, Match match) const {
    const int n = count();
    // With four items and a start of 2 the order is 3, 0, 1, 2. A start outside the items begins
    // at 0. An empty list skips the loop, so the remainder by n is never taken with 0.
    const int first = contains(start) ? start + 1 : 0;
    for (int step = 0; step < n; ++step) {
        const int index = (first + step) % n;
        if (match(items_[static_cast<size_t>(index)].text)) {
            return index;
        }
    }
    return -1;
}

int ItemList::find_exact(int start, const std::string& text) const {
    return find_from(start, [&](const std::string& item) { return compare_ignoring_case(item, text) == 0; });
}

int ItemList::find_prefix(int start, const std::string& prefix) const {
    return find_from(start, [&](const std::string& item) { return starts_with_ignoring_case(item, prefix); });
}

int ItemList::first_selected() const {
    for (int i = 0; i < count(); ++i) {
        if (items_[static_cast<size_t>(i)].selected) {
            return i;
        }
    }
    return -1;
}

int ItemList::selected_count() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const ListItem& item) { return item.selected; }));
}

std::vector<int> ItemList::select_only(int index) {
    std::vector<int> changed;
    // Returns the indices whose mark flipped: with item 1 marked, choosing 3 gives 1 and 3, and
    // choosing 1 gives none. An index of -1 clears all marks.
    for (int i = 0; i < count(); ++i) {
        ListItem& item = items_[static_cast<size_t>(i)];
        if (item.selected != (i == index)) {
            item.selected = i == index;
            changed.push_back(i);
        }
    }
    return changed;
}

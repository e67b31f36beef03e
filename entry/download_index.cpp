/*
 * Keeps the record of which URL each file name in a download folder belongs to, in memory and as a
 * text file, and picks names from it. Entries sit in one vector in file order, and three hash maps
 * point into it by position. A dropped entry leaves the maps but stays in the vector until a later
 * add compacts it, so positions from atStake outlive a drop but not an add. ChooseDownloadName
 * relies on this: it gathers positions, drops those whose file is gone, reuses or makes a name,
 * and adds last.
 */
#include "entry/download_index.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "url/url.h"

namespace {

constexpr size_t SHORT_BASE_LENGTH = 8;
// Five digits at most. number_of turns down longer numbers, so the two limits must change
// together.
constexpr int MAX_SUFFIX = 99999;

std::string index_path(const std::string& folder) {
    return folder + "\\" + DOWNLOAD_INDEX_NAME;
}

std::string read_whole_file(const std::string& path) {
    std::string contents;
    const HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return contents;
    }
    const LONG size = _llseek(file, 0, FILE_END);
    if (size > 0 && _llseek(file, 0, FILE_BEGIN) == 0) {
        contents.resize(static_cast<size_t>(size));
        // A short read gives nothing at all, so that half an index is not taken for the whole.
        if (_hread(file, contents.data(), size) != size) {
            contents.clear();
        }
    }
    _lclose(file);
    return contents;
}

// "longname.bin" with suffix 1 is "longna~1.bin": the base gives up as much room as "~N" takes.
std::string numbered_name(const std::string& shortName, int suffix) {
    // The first dot splits the name, so "a.tar.gz" becomes "a~1.tar.gz". Without a dot the whole
    // name is the base.
    const size_t dot = shortName.find('.');
    const std::string base = shortName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : shortName.substr(dot);
    const std::string tail = "~" + std::to_string(suffix);
    // Suffix 12 makes the tail "~12" and leaves room for 5 letters: "longname.bin" gives
    // "longn~12.bin".
    size_t room = tail.size() < SHORT_BASE_LENGTH ? SHORT_BASE_LENGTH - tail.size() : 0;
    // A long name is UTF-8: the cut goes before a character, never into one.
    while (room > 0 && room < base.size() && (static_cast<unsigned char>(base[room]) & 0xC0) == 0x80) {
        // In "abcdeéf" a cut at 6 falls on the second byte of "é"; it moves back to 5 and gives
        // "abcde~1".
        --room;
    }
    return base.substr(0, room) + tail + extension;
}

// Where the number of a numbered form ("longna~12.bin") starts and ends; {0, 0} for any other name.
std::pair<size_t, size_t> number_of(const std::string& name) {
    const size_t tilde = name.rfind('~');
    if (tilde == std::string::npos) {
        return {0, 0};
    }
    // When the digits run to the end of the name the search finds nothing, and min turns that into
    // the name's length.
    const size_t end = std::min(name.find_first_not_of("0123456789", tilde + 1), name.size());
    // Turns down a tilde with no digit after it or with more than five: in "a~123456" end - tilde
    // is 7. The limit also keeps std::stoi in named_after within range.
    return end == tilde + 1 || end - tilde > 6 ? std::pair<size_t, size_t>{0, 0} : std::pair{tilde + 1, end};
}

// Whether `name` is `shortName` itself or one of its numbered forms.
bool named_after(const std::string& name, const std::string& shortName) {
    if (equal_ignoring_case(name, shortName)) {
        return true;
    }
    // The form is built again from the number found and compared, which checks the length of the
    // base too: "longna~12.bin" is no form of "longname.bin", because 12 leaves room for "longn"
    // only. A number with leading zeros fails in the same way.
    const auto [first, end] = number_of(name);
    return end > first &&
           equal_ignoring_case(name, numbered_name(shortName, std::stoi(name.substr(first, end - first))));
}

// "longna~1.bin" and "longna~7.bin" are of the family "longna~.bin"; a name that is no numbered
// form has none.
std::string family_of(const std::string& name) {
    const auto [first, end] = number_of(name);
    return end > first ? lower_case(name.substr(0, first) + name.substr(end)) : std::string();
}

void erase_position(std::unordered_multimap<std::string, size_t>& map, const std::string& key,
                    size_t position) {
    // Several positions can share a key, so erasing by key would lose the others. The loop must
    // end at the erase, which makes the iterator invalid.
    auto [first, last] = map.equal_range(key);
    for (; first != last; ++first) {
        if (first->second == position) {
            map.erase(first);
            return;
        }
    }
}

void add_position(std::vector<size_t>& positions,
                  std::unordered_multimap<std::string, size_t>::const_iterator first,
                  std::unordered_multimap<std::string, size_t>::const_iterator last) {
    for (; first != last; ++first) {
        positions.push_back(first->second);
    }
}

}  // namespace

DownloadIndex::DownloadIndex(std::initializer_list<DownloadIndexEntry> entries) {
    for (const DownloadIndexEntry& entry : entries) {
        add(entry);
    }
}

void DownloadIndex::add(DownloadIndexEntry entry) {
    // The earlier entry of the name goes and the new one joins the end, just as a later line in
    // the file outvotes an earlier one.
    auto [first, last] = byName_.equal_range(lower_case(entry.name));
    if (first != last) {
        drop({first->second});
    }
    // Dropped entries only leave the vector once they outnumber the live ones: each add stays cheap.
    if (entries_.size() - liveCount_ > liveCount_ + 16) {
        compact();
    }
    entries_.push_back(std::move(entry));
    live_.push_back(true);
    remember(entries_.size() - 1);
}

// Enters an entry already in the vector into the maps and totals. forget must undo each step here
// with the same keys, or stale positions stay in the maps.
void DownloadIndex::remember(size_t position) {
    const DownloadIndexEntry& entry = entries_[position];
    byName_.emplace(lower_case(entry.name), position);
    byUrl_.emplace(entry.url, position);
    if (std::string family = family_of(entry.name); !family.empty()) {
        byFamily_.emplace(std::move(family), position);
    }
    ++liveCount_;
    // Counted as the entry's line will be written, so the file's ideal length is known without
    // building it.
    liveBytes_ += DownloadIndexLine(entry).size();
}

// Expects a live position, which drop checks: a second call would lower the totals twice. The
// entry's text stays, so other positions do not shift and this one can still be read.
void DownloadIndex::forget(size_t position) {
    const DownloadIndexEntry& entry = entries_[position];
    erase_position(byName_, lower_case(entry.name), position);
    erase_position(byUrl_, entry.url, position);
    // For a name without a number the family is empty; remember stores no such key, so nothing is
    // found.
    erase_position(byFamily_, family_of(entry.name), position);
    live_[position] = false;
    --liveCount_;
    liveBytes_ -= DownloadIndexLine(entry).size();
}

void DownloadIndex::compact() {
    std::vector<DownloadIndexEntry> kept = entries();
    *this = DownloadIndex();
    // Live names are unique already, so these entries need none of add's search for an earlier
    // one.
    for (DownloadIndexEntry& entry : kept) {
        entries_.push_back(std::move(entry));
        live_.push_back(true);
        remember(entries_.size() - 1);
    }
}

std::vector<size_t> DownloadIndex::atStake(const std::string& url, const std::string& shortName) const {
    std::vector<size_t> positions;
    auto [urlFirst, urlLast] = byUrl_.equal_range(url);
    add_position(positions, urlFirst, urlLast);
    auto [nameFirst, nameLast] = byName_.equal_range(lower_case(shortName));
    add_position(positions, nameFirst, nameLast);
    // One family for each length of the number: the base gives up a letter for each digit.
    for (int suffix = 1; suffix <= MAX_SUFFIX; suffix *= 10) {
        auto [first, last] = byFamily_.equal_range(family_of(numbered_name(shortName, suffix)));
        for (; first != last; ++first) {
            // A family can hold a name that is no form of this one, such as "longna~12.bin", filed
            // with the one-digit names.
            if (named_after(entries_[first->second].name, shortName)) {
                positions.push_back(first->second);
            }
        }
    }
    // One entry can be met by its URL and again by its name. Sorting lets unique remove the
    // repeats, and ChooseDownloadName's binary search depends on the order.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

void DownloadIndex::drop(const std::vector<size_t>& positions) {
    for (size_t position : positions) {
        if (position < entries_.size() && live_[position]) {
            forget(position);
        }
    }
}

const DownloadIndexEntry* DownloadIndex::named(const std::string& name) const {
    // A name has one live entry at most, so the first match is the only one. The pointer leads
    // into the vector, and an add can make it invalid.
    auto found = byName_.find(lower_case(name));
    return found == byName_.end() ? nullptr : &entries_[found->second];
}

const DownloadIndexEntry* DownloadIndex::latestOf(const std::string& url) const {
    auto [first, last] = byUrl_.equal_range(url);
    if (first == last) {
        return nullptr;
    }
    // The map gives equal keys in no useful order; the greatest position is the latest in the
    // file.
    const auto latest =
        std::max_element(first, last, [](const auto& a, const auto& b) { return a.second < b.second; });
    return &entries_[latest->second];
}

std::vector<DownloadIndexEntry> DownloadIndex::entries() const {
    std::vector<DownloadIndexEntry> live;
    live.reserve(liveCount_);
    for (size_t at = 0; at < entries_.size(); ++at) {
        if (live_[at]) {
            live.push_back(entries_[at]);
        }
    }
    return live;
}

std::string DownloadIndexLine(const DownloadIndexEntry& entry) {
    return entry.name + "\t" + entry.url + "\r\n";
}

namespace {

// Every name the program writes is one file of the folder itself; a line naming anything else was
// written by someone else, and following it would reach outside the folder.
bool names_a_file_of_the_folder(const std::string& name) {
    return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

DownloadIndex ReadDownloadIndex(const std::string& folder) {
    DownloadIndex index;
    const std::string contents = read_whole_file(index_path(folder));
    for (size_t at = 0; at < contents.size();) {
        size_t end = contents.find('\n', at);
        // A last line without a line end is read as well; the step past it then ends the loop.
        end = end == std::string::npos ? contents.size() : end;
        std::string line = contents.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t tab = line.find('\t');
        // Both the name and the URL must have at least one character. Only the first tab divides
        // them.
        if (tab != std::string::npos && tab > 0 && tab + 1 < line.size() &&
            names_a_file_of_the_folder(line.substr(0, tab))) {
            // Lines go in by file order, so for a repeated name the last one stays.
            index.add(DownloadIndexEntry{line.substr(0, tab), line.substr(tab + 1)});
        }
    }
    return index;
}

bool WriteDownloadIndex(const std::string& folder, const DownloadIndex& index) {
    std::string contents;
    contents.reserve(index.bytes());
    for (const DownloadIndexEntry& entry : index.entries()) {
        contents += DownloadIndexLine(entry);
    }
    return ReplaceFileContents(index_path(folder).c_str(), contents) != FALSE;
}

bool AppendDownloadIndex(const std::string& folder, const DownloadIndexEntry& entry) {
    const std::string path = index_path(folder);
    if (AppendFileContents(path.c_str(), DownloadIndexLine(entry))) {
        return true;
    }
    // An index that exists but cannot be written is not made anew: that would empty it.
    return !FileExists(path.c_str()) && WriteDownloadIndex(folder, DownloadIndex{entry});
}

// Without its fragment, too: one file is found by every fragment of its URL.
std::string DownloadIndexUrl(const std::string& storedUrl) {
    // A line break inside the URL would split its entry into two lines of the index.
    std::string url = UrlWithoutFragment(storedUrl.substr(0, storedUrl.find_first_of("\r\n")));
    const size_t separator = url.find("://");
    const size_t hostStart = separator == std::string::npos ? 0 : separator + 3;
    const size_t hostEnd = std::min(url.find('/', hostStart), url.size());
    const size_t at = url.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
    if (at != std::string::npos && at >= hostStart && at < hostEnd) {
        url.erase(hostStart, at + 1 - hostStart);
    }
    return url;
}

size_t DropStaleEntries(DownloadIndex& index, bool programFolder,
                        const std::function<bool(const std::string&)>& fileExists) {
    DownloadIndex kept;
    size_t dropped = 0;
    // entries() gives a copy, so its items can be moved out. The rebuilt index numbers its
    // positions afresh.
    for (DownloadIndexEntry& entry : index.entries()) {
        if (IsOwnFileName(entry.name, programFolder) || !fileExists(entry.name)) {
            ++dropped;
        } else {
            kept.add(std::move(entry));
        }
    }
    index = std::move(kept);
    return dropped;
}

std::string ChooseDownloadName(DownloadIndex& index, const std::string& shortName, const std::string& url,
                               bool programFolder, const std::function<bool(const std::string&)>& fileExists,
                               DownloadIndexChange* change, bool serverNamed) {
    DownloadIndexChange made;
    // A name whose file has gone (removed by the user, or never written) is free again. Only the
    // entries this choice can meet are checked: a look at every file for every download would make
    // a long list quadratic.
    std::vector<size_t> atStake = index.atStake(url, shortName);
    std::vector<size_t> gone;
    for (size_t position : atStake) {
        if (!fileExists(index[position].name)) {
            // Filled in the sorted order of atStake, as the binary search below needs.
            gone.push_back(position);
        }
    }
    index.drop(gone);
    made.dropped = gone.size();
    for (size_t position : atStake) {
        // Reading a position after the drop is valid: dropped entries keep their place until an
        // add.
        const DownloadIndexEntry& entry = index[position];
        if (std::binary_search(gone.begin(), gone.end(), position)) {
            continue;
        }
        if (entry.url == url && named_after(entry.name, shortName) &&
            !IsOwnFileName(entry.name, programFolder)) {
            if (change) {
                *change = made;
            }
            // The index has this entry already, so `added` stays false and the caller has no line
            // to write.
            return entry.name;
        }
    }
    auto usable = [&](const std::string& name, bool mayExist) {
        // The disk is asked last, so names the index or the program holds cost no file look-up.
        return !index.named(name) && !IsOwnFileName(name, programFolder) && (mayExist || !fileExists(name));
    };
    std::string chosen;
    if (usable(shortName, !serverNamed)) {
        chosen = shortName;
    }
    // If another URL holds "longname.bin", this tries "longna~1.bin" to "longna~9.bin", then
    // "longn~10.bin". A numbered form must not exist on disk, whoever chose the name.
    for (int suffix = 1; chosen.empty() && suffix <= MAX_SUFFIX; ++suffix) {
        const std::string candidate = numbered_name(shortName, suffix);
        if (usable(candidate, false)) {
            chosen = candidate;
        }
    }
    if (!chosen.empty()) {
        // The add may compact the vector, so the positions in atStake are of no use from here on.
        // The new entry is the index's back().
        index.add(DownloadIndexEntry{chosen, url});
        made.added = true;
    }
    if (change) {
        *change = made;
    }
    return chosen;
}

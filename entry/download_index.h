// Which URL each file that the program writes into a download folder came from, so that two URLs
// whose short names collide ("longname-one.bin", "longname-two.bin") never share a file, and the
// names that a download must never take there.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "entry/own_files.h"

// Kept in the download folder itself (DOWNLOAD_INDEX_NAME), one "NAME<TAB>URL" line per file,
// added to at its end; a later line for a name replaces the earlier ones, so a freed name is taken
// again without a rewrite. Rewritten whole and safely, as the queue files are, only when it has
// grown well beyond its live entries. The URL has no user information: the file has no password
// to keep.

struct DownloadIndexEntry {
    std::string name;  // the short name, as the folder has it
    std::string url;
    bool operator==(const DownloadIndexEntry&) const = default;
};

// The entries in the order of the file, with look-ups by name, by URL and by the family of numbered
// names, so that a download of a list of thousands costs the same for its first entry and its last.
// A name has one entry: adding it again replaces the earlier one.
class DownloadIndex {
  public:
    DownloadIndex() = default;
    DownloadIndex(std::initializer_list<DownloadIndexEntry> entries);

    void add(DownloadIndexEntry entry);
    // The positions of the entries of `url` and of those named `shortName` or a numbered form of
    // it, in the order of the file.
    std::vector<size_t> atStake(const std::string& url, const std::string& shortName) const;
    // Removes the entries at these positions; the others keep theirs until the next add.
    void drop(const std::vector<size_t>& positions);
    // The entry of that name, letter case aside.
    const DownloadIndexEntry* named(const std::string& name) const;
    // The last entry of that URL.
    const DownloadIndexEntry* latestOf(const std::string& url) const;

    const DownloadIndexEntry& operator[](size_t position) const { return entries_[position]; }
    const DownloadIndexEntry& back() const { return entries_.back(); }
    // The entries in file order.
    std::vector<DownloadIndexEntry> entries() const;
    size_t size() const { return liveCount_; }
    bool empty() const { return liveCount_ == 0; }
    // The length of the file that holds just these entries.
    size_t bytes() const { return liveBytes_; }
    bool operator==(const DownloadIndex& other) const { return entries() == other.entries(); }

  private:
    void remember(size_t position);
    void forget(size_t position);
    void compact();

    std::vector<DownloadIndexEntry> entries_;
    std::vector<bool> live_;
    size_t liveCount_ = 0;
    size_t liveBytes_ = 0;
    std::unordered_multimap<std::string, size_t> byName_;  // by the name in lower case
    std::unordered_multimap<std::string, size_t> byUrl_;
    std::unordered_multimap<std::string, size_t> byFamily_;  // "longna~.bin": the numbered names
};

// The entry's line in the file, with its line end.
std::string DownloadIndexLine(const DownloadIndexEntry& entry);

// The index of a folder (DOS-style, without a trailing '\'); empty when it has none. Lines that do not
// read as an entry are passed over.
DownloadIndex ReadDownloadIndex(const std::string& folder);
bool WriteDownloadIndex(const std::string& folder, const DownloadIndex& index);
// Adds one entry at the end. A line cut by a crash reads as a name bound to a cut URL, which only
// makes that URL take another name next time.
bool AppendDownloadIndex(const std::string& folder, const DownloadIndexEntry& entry);

// Drops, in one pass, the entries whose file is gone (moved away, removed, or never written) and
// those that name one of the program's files; the number dropped.
size_t DropStaleEntries(DownloadIndex& index, bool programFolder,
                        const std::function<bool(const std::string&)>& fileExists);

// The URL as the index keeps it: without "user:password@" and without a line end.
std::string DownloadIndexUrl(const std::string& storedUrl);

// The name under which the file of `url` goes into the folder, given the short name made from it.
// The name the index already has for the URL stays, when it is that short name or one of its
// numbered forms (a name made another way, with long names on, say, does not bind the URL). A short name that
// no other URL has in the index is taken as it is, whether or not a file of that name exists (the download
// then resumes it or finds it complete), unless it is one of the program's files there (IsOwnFileName;
// `programFolder` says the folder is the program directory). Otherwise the first "short~N.ext"
// ("longna~1.bin" for "longname.bin") that is neither in the index, nor a file already, nor the
// program's takes its place. The index gains the entry of a name it did not have and loses, of the
// entries this choice looks at (the URL's own and the short name's forms), those whose file is gone.
// Empty when every form is taken. A name the server chose (`serverNamed`) takes no file that
// exists outside the index: the server would pick one of the user's files to write over.
struct DownloadIndexChange {
    size_t dropped = 0;  // entries whose file was gone
    bool added = false;  // the chosen name's entry, at the end
};
std::string ChooseDownloadName(DownloadIndex& index, const std::string& shortName, const std::string& url,
                               bool programFolder, const std::function<bool(const std::string&)>& fileExists,
                               DownloadIndexChange* change = nullptr, bool serverNamed = false);

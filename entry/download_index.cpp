#include "entry/download_index.h"

#include <algorithm>
#include <string_view>

#include "platform/kernel/kernel.h"

namespace {

constexpr const char* PROGRAM_FILE_NAMES[] = {"urlr.txt", "urls.txt",  "logr.txt",   "logs.txt",
                                              "url.txt",  "pxftp.txt", "pxhttp.txt", DOWNLOAD_INDEX_NAME};
constexpr size_t SHORT_BASE_LENGTH = 8;
constexpr int MAX_SUFFIX = 99999;

bool same_name(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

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
        if (_hread(file, contents.data(), size) != size) {
            contents.clear();
        }
    }
    _lclose(file);
    return contents;
}

const DownloadIndexEntry* entry_named(const DownloadIndex& index, const std::string& name) {
    auto it = std::find_if(index.begin(), index.end(),
                           [&](const DownloadIndexEntry& entry) { return same_name(entry.name, name); });
    return it == index.end() ? nullptr : &*it;
}

// "longname.bin" with suffix 1 is "longna~1.bin": the base gives up as much room as "~N" takes.
std::string numbered_name(const std::string& shortName, int suffix) {
    const size_t dot = shortName.find('.');
    const std::string base = shortName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : shortName.substr(dot);
    const std::string tail = "~" + std::to_string(suffix);
    const size_t room = tail.size() < SHORT_BASE_LENGTH ? SHORT_BASE_LENGTH - tail.size() : 0;
    return base.substr(0, room) + tail + extension;
}

// Whether `name` is `shortName` itself or one of its numbered forms.
bool named_after(const std::string& name, const std::string& shortName) {
    if (same_name(name, shortName)) {
        return true;
    }
    const size_t tilde = name.rfind('~');
    const size_t digits = tilde == std::string::npos
                              ? 0
                              : std::min(name.find_first_not_of("0123456789", tilde + 1), name.size());
    if (tilde == std::string::npos || digits == tilde + 1 || digits - tilde > 6) {
        return false;
    }
    return same_name(name, numbered_name(shortName, std::stoi(name.substr(tilde + 1, digits - tilde - 1))));
}

}  // namespace

DownloadIndex ReadDownloadIndex(const std::string& folder) {
    DownloadIndex index;
    const std::string contents = read_whole_file(index_path(folder));
    for (size_t at = 0; at < contents.size();) {
        size_t end = contents.find('\n', at);
        end = end == std::string::npos ? contents.size() : end;
        std::string line = contents.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0 && tab + 1 < line.size()) {
            index.push_back(DownloadIndexEntry{line.substr(0, tab), line.substr(tab + 1)});
        }
    }
    return index;
}

bool WriteDownloadIndex(const std::string& folder, const DownloadIndex& index) {
    std::string contents;
    for (const DownloadIndexEntry& entry : index) {
        contents += entry.name + "\t" + entry.url + "\r\n";
    }
    return ReplaceFileContents(index_path(folder).c_str(), contents) != FALSE;
}

bool AppendDownloadIndex(const std::string& folder, const DownloadIndexEntry& entry) {
    const std::string path = index_path(folder);
    HFILE file = _lopen(path.c_str(), OF_READWRITE);
    if (file == HFILE_ERROR) {
        // An index that exists but cannot be opened is not made anew: that would empty it.
        return !FileExists(path.c_str()) && WriteDownloadIndex(folder, DownloadIndex{entry});
    }
    const std::string line = entry.name + "\t" + entry.url + "\r\n";
    const long size = static_cast<long>(line.size());
    const bool written = _llseek(file, 0, FILE_END) >= 0 && _hwrite(file, line.data(), size) == size;
    _lclose(file);
    return written;
}

std::string DownloadIndexUrl(const std::string& storedUrl) {
    std::string url = storedUrl.substr(0, storedUrl.find_first_of("\r\n"));
    const size_t separator = url.find("://");
    const size_t hostStart = separator == std::string::npos ? 0 : separator + 3;
    const size_t hostEnd = std::min(url.find('/', hostStart), url.size());
    const size_t at = url.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
    if (at != std::string::npos && at >= hostStart && at < hostEnd) {
        url.erase(hostStart, at + 1 - hostStart);
    }
    return url;
}

bool IsProgramFileName(const std::string& name) {
    return std::any_of(std::begin(PROGRAM_FILE_NAMES), std::end(PROGRAM_FILE_NAMES),
                       [&](const char* own) { return same_name(name, own); });
}

std::string ChooseDownloadName(DownloadIndex& index, const std::string& shortName, const std::string& url,
                               bool programFolder, const std::function<bool(const std::string&)>& fileExists,
                               DownloadIndexChange* change) {
    DownloadIndexChange made;
    // A name whose file has gone (removed by the user, or never written) is free again. Only the
    // entries this choice can meet are checked: a look at every file for every download would make
    // a long list quadratic.
    made.dropped = std::erase_if(index, [&](const DownloadIndexEntry& entry) {
        return (entry.url == url || named_after(entry.name, shortName)) && !fileExists(entry.name);
    });
    auto own = std::find_if(index.begin(), index.end(), [&](const DownloadIndexEntry& entry) {
        return entry.url == url && named_after(entry.name, shortName) &&
               !(programFolder && IsProgramFileName(entry.name));
    });
    if (own != index.end()) {
        if (change) {
            *change = made;
        }
        return own->name;
    }
    auto usable = [&](const std::string& name, bool mayExist) {
        return !entry_named(index, name) && !(programFolder && IsProgramFileName(name)) &&
               (mayExist || !fileExists(name));
    };
    std::string chosen;
    if (usable(shortName, true)) {
        chosen = shortName;
    }
    for (int suffix = 1; chosen.empty() && suffix <= MAX_SUFFIX; ++suffix) {
        const std::string candidate = numbered_name(shortName, suffix);
        if (usable(candidate, false)) {
            chosen = candidate;
        }
    }
    if (!chosen.empty()) {
        index.push_back(DownloadIndexEntry{chosen, url});
        made.added = true;
    }
    if (change) {
        *change = made;
    }
    return chosen;
}

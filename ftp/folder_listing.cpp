#include "ftp/folder_listing.h"

#include <array>
#include <optional>

#include "entry/long_names.h"
#include "entry/name_characters.h"
#include "platform/kernel/letter_case.h"

namespace {

struct Word {
    std::string_view text;
    size_t end;  // just past the word in its line
};

std::vector<Word> words_of(std::string_view line) {
    std::vector<Word> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(Word{line.substr(start, end - start), end});
        at = end;
    }
    return words;
}

std::optional<int64_t> number_of(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > (INT64_MAX - (c - '0')) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool is_digits(std::string_view text, size_t low, size_t high) {
    return text.size() >= low && text.size() <= high && number_of(text).has_value();
}

bool is_month(std::string_view word) {
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (const char* month : months) {
        if (equal_ignoring_case(word, month)) {
            return true;
        }
    }
    return false;
}

// "HH:MM" or a year.
bool is_time_or_year(std::string_view word) {
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) {
        return is_digits(word, 4, 4);
    }
    return is_digits(word.substr(0, colon), 1, 2) && is_digits(word.substr(colon + 1), 2, 2);
}

bool is_dots(std::string_view name) {
    return name == "." || name == "..";
}

// What one line gave: a name, a line refused with its reason, or nothing worth a word.
struct LineResult {
    std::optional<ListedName> listed;
    const char* refusal = nullptr;
};

LineResult refuse(const char* reason) {
    return LineResult{std::nullopt, reason};
}

LineResult take(std::string_view name, ListedKind kind, int64_t size, std::string_view target = {}) {
    if (is_dots(name)) {
        return {};
    }
    return LineResult{ListedName{std::string(name), kind, size, std::string(target)}, nullptr};
}

// "type=file;size=12;modify=20270105024900; name": the name is all after the first space.
LineResult mlsd_line(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return refuse("no name after the facts");
    }
    const std::string_view name = line.substr(space + 1);
    std::string_view type;
    int64_t size = -1;
    std::string_view facts = line.substr(0, space);
    while (!facts.empty()) {
        const size_t cut = std::min(facts.find(';'), facts.size());
        const std::string_view fact = facts.substr(0, cut);
        facts.remove_prefix(std::min(cut + 1, facts.size()));
        const size_t equals = fact.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = fact.substr(0, equals);
        const std::string_view value = fact.substr(equals + 1);
        if (equal_ignoring_case(key, "type")) {
            type = value;
        } else if (equal_ignoring_case(key, "size")) {
            size = number_of(value).value_or(-1);
        }
    }
    if (equal_ignoring_case(type, "cdir") || equal_ignoring_case(type, "pdir")) {
        return {};
    }
    if (equal_ignoring_case(type, "file")) {
        return take(name, ListedKind::file, size);
    }
    if (equal_ignoring_case(type, "dir")) {
        return take(name, ListedKind::folder, -1);
    }
    if (equal_ignoring_case(type, "OS.unix=symlink")) {
        return take(name, ListedKind::link, -1);
    }
    constexpr std::string_view slink = "OS.unix=slink:";
    if (type.size() >= slink.size() && equal_ignoring_case(type.substr(0, slink.size()), slink)) {
        return take(name, ListedKind::link, -1, type.substr(slink.size()));
    }
    return refuse("no file or folder");
}

// "-rw-r--r-- 1 owner group SIZE Mon DD HH:MM name" (or a year for the time); the group may be
// missing, so the date is what places the size and the name.
LineResult unix_line(std::string_view line, const std::vector<Word>& words) {
    const char type = line[0];
    for (size_t m = 2; m + 3 < words.size(); ++m) {
        if (!is_month(words[m].text) || !is_digits(words[m + 1].text, 1, 2) ||
            !is_time_or_year(words[m + 2].text)) {
            continue;
        }
        const std::optional<int64_t> size = number_of(words[m - 1].text);
        if (!size && type != 'b' && type != 'c') {
            return refuse("no size before the date");
        }
        std::string_view name = line.substr(words[m + 2].end + 1);
        if (type == '-') {
            return take(name, ListedKind::file, *size);
        }
        if (type == 'd') {
            return take(name, ListedKind::folder, -1);
        }
        if (type == 'l') {
            const size_t arrow = name.find(" -> ");
            const std::string_view target =
                arrow == std::string_view::npos ? std::string_view() : name.substr(arrow + 4);
            return take(name.substr(0, arrow), ListedKind::link, -1, target);
        }
        return refuse("no file or folder");
    }
    return refuse("not a listing line");
}

// "01-05-27  02:49AM       <DIR>          name" or "...   1234 name".
LineResult dos_line(std::string_view line, const std::vector<Word>& words) {
    if (words.size() < 4) {
        return refuse("not a listing line");
    }
    const std::string_view time = words[1].text;
    const bool meridian = time.size() > 2 && (equal_ignoring_case(time.substr(time.size() - 2), "AM") ||
                                              equal_ignoring_case(time.substr(time.size() - 2), "PM"));
    if (!meridian || !is_time_or_year(time.substr(0, time.size() - 2))) {
        return refuse("not a listing line");
    }
    const size_t start = line.find_first_not_of(' ', words[2].end);
    const std::string_view name = line.substr(start);
    if (words[2].text == "<DIR>") {
        return take(name, ListedKind::folder, -1);
    }
    const std::optional<int64_t> size = number_of(words[2].text);
    return size ? take(name, ListedKind::file, *size) : refuse("no size before the name");
}

bool is_dos_date(std::string_view word) {
    return word.size() >= 8 && word[2] == '-' && word[5] == '-' && is_digits(word.substr(0, 2), 2, 2);
}

LineResult list_line(std::string_view line) {
    const std::vector<Word> words = words_of(line);
    if (words.empty() || (words.size() == 2 && words[0].text == "total" && number_of(words[1].text))) {
        return {};
    }
    if (is_dos_date(words[0].text)) {
        return dos_line(line, words);
    }
    if (std::string_view("-dlbcps").find(line[0]) != std::string_view::npos) {
        return unix_line(line, words);
    }
    return refuse("not a listing line");
}

std::string size_text(size_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

}  // namespace

const char* RefusedNameReason(std::string_view name) {
    if (name.empty()) {
        return "an empty name";
    }
    if (is_dots(name)) {
        return "a name that leads out of the folder";
    }
    if (name.find_first_of("/\\") != std::string_view::npos) {
        return "a name with a folder separator";
    }
    if (ReplaceUnsafeCharacters(name) != name) {
        return "a name with control characters or bytes that are no UTF-8";
    }
    if (name.size() > MAX_LONG_NAME) {
        return "a name longer than 255 bytes";
    }
    return nullptr;
}

bool FolderListingReader::Feed(std::string_view bytes) {
    if (!listing_.failure.empty()) {
        return false;
    }
    bytes_ += bytes.size();
    if (bytes_ > MAX_LISTING_BYTES) {
        listing_.failure = "the listing passed " + size_text(MAX_LISTING_BYTES);
        pending_.clear();
        return false;
    }
    while (!bytes.empty() && listing_.failure.empty()) {
        const size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            pending_.append(bytes);
            break;
        }
        pending_.append(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
        take_line(pending_);
        pending_.clear();
    }
    return listing_.failure.empty();
}

FolderListing FolderListingReader::Finish() {
    if (listing_.failure.empty() && !pending_.empty()) {
        take_line(pending_);
    }
    pending_.clear();
    return std::move(listing_);
}

void FolderListingReader::take_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return;
    }
    LineResult result = format_ == ListingFormat::mlsd ? mlsd_line(line) : list_line(line);
    if (result.refusal) {
        listing_.refused.push_back(RefusedLine{std::string(line), result.refusal});
        return;
    }
    if (!result.listed) {
        return;
    }
    if (const char* reason = RefusedNameReason(result.listed->name)) {
        listing_.refused.push_back(RefusedLine{std::move(result.listed->name), reason});
        return;
    }
    if (listing_.names.size() == MAX_LISTING_NAMES) {
        listing_.failure = "the listing passed " + std::to_string(MAX_LISTING_NAMES) + " names";
        return;
    }
    listing_.names.push_back(std::move(*result.listed));
}

FolderListing ReadFolderListing(ListingFormat format, std::string_view text) {
    FolderListingReader reader(format);
    reader.Feed(text);
    return reader.Finish();
}

// Short names, transfer types and the sizes of local files.
#include "entry/local_names.h"

#include <algorithm>

#include "entry/download_index.h"
#include "entry/long_names.h"
#include "entry/name_characters.h"
#include "entry/transfer.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "settings/settings.h"
#include "url/url.h"

namespace {

constexpr size_t BASE_LIMIT = 8;
constexpr size_t EXTENSION_LIMIT = 3;
constexpr const char* DIRECTORY_PAGE_NAME = "index.htm";

std::string native_folder(const std::string& folder) {
    std::string path = dos_to_native(folder);
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string ShortName(std::string_view path) {
    size_t separator = path.find_last_of("/\\");
    std::string_view segment = separator == std::string_view::npos ? path : path.substr(separator + 1);
    // A path that ends in '/' names a directory, whose page a server gives as its index.
    if (segment.empty() || segment.front() == '?') {
        return DIRECTORY_PAGE_NAME;
    }
    std::string name(segment.substr(0, std::min(segment.find('.'), BASE_LIMIT)));
    size_t lastDot = segment.rfind('.');
    if (lastDot != std::string_view::npos) {
        std::string_view extension = segment.substr(lastDot + 1);
        name += '.';
        name += extension.substr(0, std::min(extension.find('?'), EXTENSION_LIMIT));
    }
    // A drive colon would let the name point outside the download directory.
    std::replace(name.begin(), name.end(), ':', '_');
    return ReplaceUnsafeCharacters(name);
}

int16_t TransferTypeOfName(std::string_view shortName) {
    size_t dot = shortName.find('.');
    std::string_view extension = dot == std::string_view::npos ? "" : shortName.substr(dot + 1);
    return equal_ignoring_case(extension, "TXT") || equal_ignoring_case(extension, "HTM") ? TRANSFER_TEXT
                                                                                          : TRANSFER_BINARY;
}

int16_t MakeShortName(std::string& text) {
    text = ShortName(text);
    return TransferTypeOfName(text);
}

int16_t MakeLocalName(std::string& text) {
    if (!settings.LongNames) {
        return MakeShortName(text);
    }
    const std::string shortName = ShortName(text);
    const std::string longName = MakeLongName(text);
    // A path ending in '/' has no long name either: its page is index.htm in both forms.
    text = longName.empty() ? shortName : longName;
    return TransferTypeOfName(shortName);
}

namespace {

// An index may grow by this much beyond twice its live entries before it is written anew: the
// rewrites then cost a fixed share of the appends, whatever the folder's history.
constexpr int64_t INDEX_SLACK_BYTES = 4096;

// The index of the download folder as this program last read or wrote it, so that a long list does
// not read the whole index again for every entry; read again when the file's length has changed.
struct KnownIndex {
    std::string folder;
    int64_t length = -1;
    DownloadIndex entries;
};
KnownIndex knownIndex;

int64_t index_length(const std::string& folder) {
    return FileLength64((folder + "\\" + DOWNLOAD_INDEX_NAME).c_str());
}

bool file_in_folder(const std::string& folder, const std::string& name) {
    std::string path = folder + "\\" + name;
    AnsiToOem(path.c_str(), path.data());
    return FileExists(path.c_str()) != FALSE;
}

// Where the download left it, or in the folder Execute in the download log moved it to, to be
// opened from there again: either way still the file of its URL.
bool kept_in_folder(const std::string& folder, const std::string& name) {
    const std::string executed = ExecuteFolderName(name);
    return file_in_folder(folder, name) ||
           (!executed.empty() && file_in_folder(folder, executed + "\\" + name));
}

bool oversized(int64_t length, const DownloadIndex& index) {
    return length > 2 * static_cast<int64_t>(index.bytes()) + INDEX_SLACK_BYTES;
}

void rewrite_index(const std::string& folder, const DownloadIndex& index) {
    WriteDownloadIndex(folder, index);
    knownIndex.length = index_length(folder);
}

// Files handed on by another program leave their entries behind: they go here, in one pass and one
// rewrite, rather than one rewrite per download that meets them.
DownloadIndex& current_index(const std::string& folder, bool programFolder) {
    const int64_t length = index_length(folder);
    if (knownIndex.folder == folder && knownIndex.length == length) {
        return knownIndex.entries;
    }
    knownIndex = KnownIndex{folder, length, ReadDownloadIndex(folder)};
    const size_t dropped = DropStaleEntries(knownIndex.entries, programFolder, [&](const std::string& name) {
        return kept_in_folder(folder, name);
    });
    if (dropped > 0 || oversized(length, knownIndex.entries)) {
        rewrite_index(folder, knownIndex.entries);
    }
    return knownIndex.entries;
}

}  // namespace

void ForgetDownloadIndex() {
    knownIndex = KnownIndex{};
}

std::string ExecuteFolderName(const std::string& name) {
    const std::string base = name.substr(0, name.find('.'));
    return base == name ? std::string() : base;
}

bool IsProgramFolder(const std::string& folder) {
    return native_folder(folder) == native_folder(settings.INSTALLDIR);
}

StepResult TakeDownloadName(Transfer& transfer, bool serverNamed) {
    const std::string folder = settings.DOWNLOAD;
    const bool programFolder = IsProgramFolder(folder);
    DownloadIndex& index = current_index(folder, programFolder);
    DownloadIndexChange change;
    const std::string name = ChooseDownloadName(
        index, transfer.localName, DownloadIndexUrl(transfer.url.storedForm), programFolder,
        [&](const std::string& candidate) { return file_in_folder(folder, candidate); }, &change,
        serverNamed);
    if (name.empty()) {
        // Every numbered form is taken: writing the short name could hit another URL's file.
        transfer.report->status("File open error");
        return StepResult::Failed(STATUS_NO_SUCH_FILE);
    }
    // An entry dropped here stays in the file until a rewrite: the later line for its name, or the
    // next reading's pass, outvotes it.
    if (change.added) {
        // An index of known length grows by the line; a new one, or a failed append, is looked at.
        const bool appended = AppendDownloadIndex(folder, index.back()) && knownIndex.length >= 0;
        knownIndex.length =
            appended ? knownIndex.length + static_cast<int64_t>(DownloadIndexLine(index.back()).size())
                     : index_length(folder);
        if (oversized(knownIndex.length, index)) {
            rewrite_index(folder, index);
        }
    }
    if (name != transfer.localName) {
        transfer.localName = name;
        transfer.report->status(("Saved as " + name).c_str());
    }
    return StepResult::goOn();
}

int64_t LocalFileSize(const std::string& name) {
    std::string path = settings.DOWNLOAD + "\\" + name;
    AnsiToOem(path.c_str(), path.data());
    const int64_t size = FileLength64(path.c_str());
    return size < 0 ? 0 : size;
}

std::string StripToFileName(std::string_view text) {
    size_t separator = text.find_last_of(":\\/");
    return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

std::string UploadFilePath(const std::string& localDirectory, const std::string& writtenPath) {
    const std::string name = UploadFileName(writtenPath);
    return name.empty() ? std::string() : localDirectory + name;
}

int64_t FileSizeByName(const std::string& path) {
    return FileLength64(path.c_str());
}

std::string UploadFileProblem(const std::string& path) {
    const std::string shown = dos_to_native(path);
    switch (ExamineFileToSend(path.c_str())) {
        case FileToSend::plainFile:
            return "";
        case FileToSend::missing:
            return "no such file: " + shown;
        case FileToSend::notPlain:
            return "not a regular file: " + shown;
        case FileToSend::unreadable:
            break;
    }
    return "cannot read " + shown;
}

bool IsUnsendableFile(const std::string& path) {
    return ExamineFileToSend(path.c_str()) == FileToSend::notPlain;
}

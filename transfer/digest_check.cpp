#include "transfer/digest_check.h"

#include <string>

#include "entry/entry_outcome.h"
#include "entry/local_names.h"
#include "entry/own_files.h"
#include "entry/progress_window.h"
#include "entry/transfer_state.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"

namespace {

constexpr int BAD_NAME_TRIES = 100;

std::string download_path(const std::string& name) {
    return settings.DOWNLOAD + "\\" + name;
}

// RenameFile never replaces a file, so a name taken since the look is skipped too. The name it got,
// or empty.
std::string move_aside(const std::string& name) {
    const bool programFolder = IsProgramFolder(settings.DOWNLOAD);
    for (int n = 0; n < BAD_NAME_TRIES; ++n) {
        const std::string bad = n == 0 ? name + ".bad" : name + "." + std::to_string(n) + ".bad";
        if (!IsOwnFileName(bad, programFolder) && !FileExists(download_path(bad).c_str()) &&
            RenameFile(transferState.localPath.c_str(), download_path(bad).c_str())) {
            return bad;
        }
    }
    return {};
}

// Where the file went, for the reason the entry fails with.
std::string keep_bad_file() {
    const std::string bad = move_aside(StripToFileName(transferState.localPath));
    if (!bad.empty()) {
        return "kept as " + bad;
    }
    // A file that matches nowhere must not be resumed by the next pass: without a free name it goes.
    RemoveFile(transferState.localPath.c_str());
    return "removed";
}

}  // namespace

DigestCheck CheckReceivedDigest() {
    const UrlDigest& expected = transferState.expectedDigest;
    std::string actual;
    const DigestCheck check = CompareFileDigest(transferState.localPath, expected, &actual);
    if (check == DigestCheck::none) {
        return check;
    }
    if (check == DigestCheck::verified) {
        SetProgressStatus((expected.algorithm + " verified").c_str());
        return check;
    }
    const std::string kept = keep_bad_file();
    SetProgressStatus("Checksum mismatch");
    NoteReason((actual.empty() ? "the file could not be read" : expected.algorithm + " " + actual) + ", " +
               kept);
    return DigestCheck::mismatch;
}

#include "entry/local_digest.h"

#include <string>

#include "entry/local_names.h"
#include "entry/own_files.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "platform/tls/file_digest.h"
#include "settings/settings.h"

DigestCheck CompareFileDigest(const std::string& path, const UrlDigest& expected, std::string* actualHex) {
    if (expected.algorithm.empty()) {
        return DigestCheck::none;
    }
    const std::string actual = FileDigestHex(path.c_str(), expected.algorithm);
    if (actualHex != nullptr) {
        *actualHex = actual;
    }
    return !actual.empty() && actual == lower_case(expected.hex) ? DigestCheck::verified
                                                                 : DigestCheck::mismatch;
}

namespace {

constexpr int BAD_NAME_TRIES = 100;

std::string download_path(const std::string& name) {
    return settings.DOWNLOAD + "\\" + name;
}

// RenameFile never replaces a file, so a name taken since the look is skipped too. The name it got,
// or empty.
std::string move_aside(const std::string& localPath, const std::string& name) {
    const bool programFolder = IsProgramFolder(settings.DOWNLOAD);
    for (int n = 0; n < BAD_NAME_TRIES; ++n) {
        const std::string bad = n == 0 ? name + ".bad" : name + "." + std::to_string(n) + ".bad";
        if (!IsOwnFileName(bad, programFolder) && !FileExists(download_path(bad).c_str()) &&
            RenameFile(localPath.c_str(), download_path(bad).c_str())) {
            return bad;
        }
    }
    return {};
}

}  // namespace

std::string SetBadFileAside(const std::string& localPath) {
    const std::string bad = move_aside(localPath, StripToFileName(localPath));
    if (!bad.empty()) {
        return "kept as " + bad;
    }
    // A file that matches nowhere must not be resumed by the next pass: without a free name it goes.
    RemoveFile(localPath.c_str());
    return "removed";
}

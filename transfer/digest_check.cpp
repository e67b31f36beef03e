#include "transfer/digest_check.h"

#include <string>

#include "entry/entry_outcome.h"
#include "entry/transfer_state.h"

DigestCheck CheckReceivedDigest() {
    const UrlDigest& expected = transferState.expectedDigest;
    std::string actual;
    const DigestCheck check = CompareFileDigest(transferState.localPath, expected, &actual);
    if (check == DigestCheck::none) {
        return check;
    }
    if (check == DigestCheck::verified) {
        transferState.report->status(expected.algorithm + " verified");
        return check;
    }
    const std::string kept = SetBadFileAside(transferState.localPath);
    transferState.report->status("Checksum mismatch");
    NoteReason((actual.empty() ? "the file could not be read" : expected.algorithm + " " + actual) + ", " +
               kept);
    return DigestCheck::mismatch;
}

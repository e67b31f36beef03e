#include "transfer/digest_check.h"

#include <string>

#include "entry/entry_outcome.h"
#include "entry/transfer.h"

DigestCheck CheckReceivedDigest(Transfer& transfer) {
    const UrlDigest& expected = transfer.expectedDigest;
    std::string actual;
    const DigestCheck check = CompareFileDigest(transfer.localPath, expected, &actual);
    if (check == DigestCheck::none) {
        return check;
    }
    if (check == DigestCheck::verified) {
        transfer.report->status(expected.algorithm + " verified");
        return check;
    }
    const std::string kept = SetBadFileAside(transfer.localPath);
    transfer.report->status("Checksum mismatch");
    NoteReason(transfer, (actual.empty() ? "the file could not be read" : expected.algorithm + " " + actual) +
                             ", " + kept);
    return DigestCheck::mismatch;
}

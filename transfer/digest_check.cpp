/*
 * Turns one digest comparison into a step result: `none` goes on silently, a match goes on with a
 * status line, and anything else fails the entry.
 */
#include "transfer/digest_check.h"

#include <string>

#include "entry/transfer.h"

StepResult CheckReceivedDigest(Transfer& transfer) {
    const UrlDigest& expected = transfer.expectedDigest;
    std::string actual;
    const DigestCheck check = CompareFileDigest(transfer.localPath, expected, &actual);
    if (check == DigestCheck::none) {
        return StepResult::goOn();
    }
    if (check == DigestCheck::verified) {
        transfer.report->status(expected.algorithm + " verified");
        return StepResult::goOn();
    }
    // Moved before the failure is built, whose reason ends with this text.
    const std::string kept = SetBadFileAside(transfer.localPath);
    transfer.report->status("Checksum mismatch");
    return StepResult::Failed(
        STATUS_CHECKSUM_MISMATCH,
        (actual.empty() ? "the file could not be read" : expected.algorithm + " " + actual) + ", " + kept);
}

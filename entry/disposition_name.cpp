/*
 * Swaps the URL's local name for the one the server proposes, then lets the index find a free
 * form.
 */
#include "entry/disposition_name.h"

#include <string>

#include "entry/local_names.h"
#include "entry/long_names.h"
#include "entry/transfer.h"
#include "settings/settings.h"

StepResult TakeDispositionName(Transfer& transfer) {
    if (!settings.LongNames || transfer.resuming || transfer.dispositionName.empty()) {
        return StepResult::goOn();
    }
    const std::string name = LongFileName(transfer.dispositionName);
    if (name == transfer.localName) {
        return StepResult::goOn();
    }
    // Set first: TakeDownloadName reads the wanted name from the transfer.
    transfer.localName = name;
    return TakeDownloadName(transfer, true);
}

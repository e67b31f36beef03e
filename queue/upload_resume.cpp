#include "queue/upload_resume.h"

#include <string>

#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "settings/transfer_mode.h"

bool UploadWasCutOff(const Transfer& transfer) {
    std::string record;
    if (transfer.entryIndex < 0 || ReadQueueRecord(transfer.entryIndex, record, MODE_SEND) != 0) {
        return false;
    }
    QueueRecordFields fields;
    SplitQueueLine(record, fields);
    // At 0% nothing may have gone yet: the server's file of that name can be an older one.
    return fields.status.ends_with("%)") && !fields.status.ends_with("(000%)");
}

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
    return fields.status.ends_with("%)");
}

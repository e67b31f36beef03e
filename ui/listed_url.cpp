#include "ui/listed_url.h"

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "queue/queue_line.h"
#include "windows/main_windows.h"

bool IsUrlListed(const std::string& displayUrl) {
    const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        QueueLineFields fields;
        SplitQueueLine(list_box_text(queueList, i), fields);
        if (fields.url == displayUrl) {
            return true;
        }
    }
    return false;
}

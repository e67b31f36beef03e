#include "transfer/schedule.h"
#include "transfer/transfer_state.h"

TransferState transferState;
Schedule schedule;

/*
 * Defines the one transfer state and the one schedule shared program-wide.
 */
#include "transfer/transfer_state.h"
#include "transfer/schedule.h"

TransferState transferState;
Schedule schedule;

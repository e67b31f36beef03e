/*
 * Holds the one transfer record that all steps share.
 */
#include "entry/transfer_state.h"

TransferState transferState;
int16_t scriptRunning = 0;

// The one place that acts on how an entry ended.
#pragma once

#include "entry/entry_outcome.h"
#include "entry/transfer.h"

// Sets the entry's status word, writes its log record, removes it from list and file and starts the
// next step. Outcomes for a transfer whose entry has ended already are dropped; while a Cancel is pending
// only the cancel counts.
void FinishEntry(Transfer& transfer, EntryOutcome outcome);

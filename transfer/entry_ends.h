// What became of the entries: the last reason of each, kept for the session by URL so that list
// edits do not move it, and the tally of the current run that its summary reads.
#pragma once

#include <string>

#include "entry/entry_outcome.h"

// A new run: its tally starts empty; reasons of earlier runs stay.
void StartRunTally(int mode);
// FinishEntry's report of how the entry at `index` ended, while its line is still listed.
void ReportEntryEnd(int index, const EntryOutcome& outcome);
// The last reason of the entry listed with `url`, empty when it has not ended in this session.
std::string LastReason(const std::string& url);
// "3 received, 1 failed, 1 already there": what the run did with each entry, by its last end.
std::string RunSummary();
// How long the run has lasted so far, in milliseconds.
unsigned long RunDuration();

// Finished entries leave their queue file through a record beside it ("urlr.don" beside
// "urlr.txt"): one line appended per entry, folded into the queue file at the end of a run, before
// any other rewrite and at start-up. A run of thousands of short transfers then writes a few bytes
// per entry instead of the whole file, and a crash loses none of it. Used by the queue file's own
// operations.
#pragma once

#include <string>

// "urlr.don" for "urlr.txt".
std::string FinishedRecordPath(const std::string& path);

// The file's line number that list entry n has while finished entries of `path` wait for the fold.
int FileLineOfEntry(const std::string& path, int n);

// True while finished entries of `path` wait for the fold.
bool HasPendingFinished(const std::string& path);

struct FinishedEntry {
    int fileLine = 0;
    std::string record;   // that line's text, without its line end
    std::string logText;  // the log line, ending in CR LF; empty when nothing is logged
};

// Notes the entry in the record of `path`, then appends its log line to `logPath`. The caller folds
// what another file has pending first. -1 with "File open error" shown when the record could not be
// written: then nothing is.
int NoteFinished(const std::string& path, const std::string& logPath, const FinishedEntry& entry);

// Takes the entries in the record of `path` out of it and removes the record; `logPath` is its
// log. 0 (also when there is no record), or -1 with "File open error" shown.
int FoldFinished(const std::string& path, const std::string& logPath);

// Folds the file that has entries pending, if any.
int FoldPendingFinished();

// The transfer logs: "logr.txt" (downloads) and "logs.txt" (uploads) in the program directory, one
// LogRecord per line, oldest first.
#pragma once

#include <string>

#include "platform/types.h"

// One line of a log: when the transfer completed and the URL as the list showed it.
struct LogRecord {
    std::string stamp;  // "MM/DD/YY HH:MM"
    std::string url;    // display form: a password shows as asterisks
};

// Stamp, four spaces, URL, CR LF.
std::string FormatLogRecord(const LogRecord& record);

// The log file of `mode`; every function here works on the log of the mode it is given.
std::string LogFilePath(int mode);

// The formatted record of entry `index` stamped now; empty when there is no such entry.
std::string LogRecordOfEntry(int index);
// Appends `text` to the log at `path`, creating a log that is not there. False when it could not.
bool AppendLogText(const std::string& path, const std::string& text);

// Adds the lines of the log to `list`, up to the first empty line.
void LoadLogList(HWND list, int mode);

// Both rewrite the log through a temporary file, so a failure leaves it whole. 0, or -1 when it
// could not be rewritten.
int ClearLogFile(int mode);
// Removes the first line that reads `line`; a log without it stays unchanged (and gives 0).
int RemoveLogLine(const std::string& line, int mode);

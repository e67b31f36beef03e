// The queue files "urlr.txt" (receive) and "urls.txt" (send) in the program directory: one
// QueueRecord per line, line n belonging to entry n of the main list.
#pragma once

#include <string>

#include "platform/types.h"

// ReadFileLine needs a buffer of at least this size.
constexpr int LINE_BUFFER_SIZE = 1024;

// Reads one line, at most 1023 bytes, ended by CR LF or LF. The length without the line end (0 for
// an empty line), or -2 at the end of the file. The caller puts the NUL at the length.
int ReadFileLine(HFILE file, char* buffer);

// The queue file of `mode`; every function here works on the file of the mode it is given.
std::string QueueFilePath(int mode);

// Every edit opens the file by name and closes it again. Rewrites go to a temporary file renamed over
// the old one; on failure "File open error" is shown and the old file stays whole. 0, or -1 when
// nothing was changed.
int AppendQueueRecord(const std::string& text, int mode);  // `text` ends in CR LF
int DeleteQueueRecord(int n, int mode);
int ReplaceQueueRecord(int n, const std::string& text,
                       int mode);  // `text` ends in CR LF; beyond the end it is appended
int RewriteRecordStatus(int n, const std::string& status, int mode);  // `status` ends in a tab

// Removes line n as DeleteQueueRecord does, for an entry whose transfer is finished, and with
// `logged` adds its log record (LogRecordOfEntry of list entry n, which must still be there). The
// line goes first to the record of finished entries beside the file, "urlr.don" or "urls.don",
// and leaves the file at the fold; every other operation sees it gone at once. -1 when the record
// could not be written ("File open error"): line n then stays and nothing is logged.
int RemoveFinishedRecord(int n, int mode, bool logged);
// Folds the finished entries into their file: at the end of a run, before every other rewrite and
// before the program ends. 0, or -1 when the file could not be rewritten ("File open error").
int FlushQueueFile();
// Folds the record of `mode` that is on disk, such as one a crash left: at start-up and whenever a
// list is loaded. 0, or -1 as FlushQueueFile.
int FoldQueueFile(int mode);

// Line n without its line end; empty when there is no line n. 0, or -1 when the file cannot be read.
int ReadQueueRecord(int n, std::string& record, int mode);

// Empties the main list and fills it from the queue file of `mode`.
void LoadQueue(int mode);

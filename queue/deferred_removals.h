// Removals of finished entries that are not yet written to their queue file. Used by the queue
// file's own operations: every edit writes them first, and reading a line looks past them.
#pragma once

#include <string>

// The file's line number that list entry n has while removals of `path` are pending.
int FileLineOfEntry(const std::string& path, int n);

// Notes that the line `fileLine` of `path` is gone; writes everything pending when the interval
// since the last write has passed. Pending removals of another file are written first. -1 when the
// write at once failed: then this removal is forgotten, the others stay pending.
int NoteRemoval(const std::string& path, int fileLine);

// Local names of downloaded files: the 8.3 short name made from the URL path, the transfer type it
// implies, the size of a file in the download directory, and the file-name part of a local path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "entry/step_result.h"
#include "platform/types.h"

struct Transfer;

constexpr int16_t TRANSFER_BINARY = 1;
constexpr int16_t TRANSFER_TEXT = 2;

// At most eight characters of the last segment up to its first '.', a '.', and at most three
// characters after the segment's last '.', stopping at '?'. A segment begins after the last '/' or
// '\', and ':' is written as '_', so the name stays inside the folder it is put in; so are the
// characters ReplaceUnsafeCharacters replaces.
std::string ShortName(std::string_view path);

// Text for the extensions "TXT" and "HTM" in any letter case, binary for every other one.
int16_t TransferTypeOfName(std::string_view shortName);

// Replaces a URL path by its short name; returns the transfer type of that name.
int16_t MakeShortName(std::string& text);

// The local name of a download: the long name when the LongNames setting is on, else the short
// one; returns the transfer type of the short name either way.
int16_t MakeLocalName(std::string& text);

// After MakeLocalName for a download: the transfer's localName becomes the name that the download
// folder's index gives the entry's URL (ChooseDownloadName), so that the file of another URL with
// the same name, or one of the program's own files, is never written over. A name that had
// to change is shown in the status line as "Saved as NAME". When no name is free the entry fails
// as a missing file. A `serverNamed` localName takes no file the index does not know.
StepResult TakeDownloadName(Transfer& transfer, bool serverNamed = false);

// Each run reads the index afresh, so that the files moved away since the last one leave it.
void ForgetDownloadIndex();

// The folder of the download folder into which Execute in the download log moves the file `name`:
// the name up to its first dot, or empty when that leaves nothing or the whole name ("README").
std::string ExecuteFolderName(const std::string& name);

// Whether the download folder `folder` is the program directory, where the lists and logs are.
bool IsProgramFolder(const std::string& folder);

// The size of the file `name` in the download directory; 0 when it cannot be examined.
int64_t LocalFileSize(const std::string& name);

// What follows the last ':', '\' or '/' of the text; all of it when it has none.
std::string StripToFileName(std::string_view text);

// The local file of an upload: the entry's directory (ending in '\') and the decoded last segment of
// the path as written; empty when that name would lead out of the directory (UploadFileName).
std::string UploadFilePath(const std::string& localDirectory, const std::string& writtenPath);

// The size of the named file in bytes, or -1.
int64_t FileSizeByName(const std::string& path);
// Why the file at `path` cannot be sent now, in words that name it; empty when it can.
std::string UploadFileProblem(const std::string& path);
// Something that exists but is no plain file (a FIFO, a directory, a file of /proc): never a send
// entry, since what it holds cannot be sent as a copy.
bool IsUnsendableFile(const std::string& path);

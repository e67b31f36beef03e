// The name an HTTP server proposes for a download (Content-Disposition) in place of the URL's.
#pragma once

#include "entry/step_result.h"

struct Transfer;

// With long names kept, a file the answer brings whole takes the proposed name, held to the rules
// of every long name and given a free one by the download folder's index (TakeDownloadName), so no
// other URL's file, no file the index does not know and none of the program's own is written. A resumed
// answer continues the file it was asked for under that file's name, and with 8.3 names the URL's stays.
// A missing file when no name is free.
StepResult TakeDispositionName(Transfer& transfer);

// After the download request: the answer read, and the local file resumed, overwritten or found
// complete, then the download pump armed.
#pragma once

// 2 the download runs (or the entry was redirected), 0 the file was complete and the entry removed,
// -1 failure or cancel.
int PrepareDownloadTarget();

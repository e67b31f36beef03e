// The shell layer: file-manager drops.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFFFFFF the count of files; otherwise copies file `index` (at most size - 1
// characters) and returns its length, or the length needed when buffer is nullptr.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
void DragFinish(HDROP drop);

// What a file manager does: WM_DROPFILES is posted to the window when it accepts files. False when
// it does not.
bool drop_files_on(HWND hwnd, const std::vector<std::string>& paths);
bool window_accepts_files(HWND hwnd);
int live_drops();  // drops not yet finished, for leak checks

// Help: the program's HTML help, shown by the desktop's browser at the anchor of the context.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, DWORD data);
// The HTML page WinHelp opens for a help file: "NAME.html" beside it when there is one, else the
// program's own help/index.html.
std::string help_page_for(const std::string& helpFile);

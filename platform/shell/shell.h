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

#include <functional>

// ShellExecute with the operation "open": the file, taken relative to `directory` unless it is a full
// path, is opened by the desktop's program for its type (xdg-open, started without a shell, the
// file name as one argument). Parameters and the show command have no meaning for a document and
// are ignored. The result is above 32 when the program was started, else an error code.
constexpr UINT SE_ERR_FNF = 2;
constexpr UINT SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecute(HWND owner, const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCommand);
// Whether the desktop has a program for the file's type; by default xdg-mime is asked. An empty
// function goes back to that.
using AssociationCheck = std::function<bool(const std::string& nativePath)>;
void set_association_check_for_test(AssociationCheck check);
// Runs a program without a shell (looked up in PATH) and collects what it writes to its output, at
// most 64 KB. True when it ended with status 0 within the bound; a program still running then is
// killed.
bool program_output(const std::vector<std::string>& argv, int timeoutMilliseconds, std::string& output);

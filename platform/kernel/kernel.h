// The kernel layer: files by DOS-style name, global memory, the profile, the clock and local time,
// character sets, the current drive and directory, and the module table.
// Everything here is meant for the program's one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// Files. Names are DOS-style texts ("C:\DATA\URLR.TXT") or native paths; see dos_to_native.
// HFILE values are small positive numbers from a table, never 0 and never HFILE_ERROR; a closed
// handle is not handed out again, and an unknown one makes every operation fail.
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_DENY_NONE = 0x0040;  // accepted and ignored: files are never locked
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;
constexpr UINT LFILE_ERROR = static_cast<UINT>(-1);

HFILE _lopen(const char* path, int mode);  // existing regular file only; HFILE_ERROR otherwise
// Creates or truncates, open for reading and writing. An existing file keeps its permissions. A new
// one is readable by its owner only (0600) when the attribute holds ATTR_OWNER_ONLY, for work files
// that keep passwords; otherwise the user's umask decides (0666 less the umask). The DOS attribute
// bits have no meaning here.
constexpr int ATTR_OWNER_ONLY = 0x100;
HFILE _lcreat(const char* path, int attribute);
// The new position, or HFILE_ERROR (and the position unchanged) when it would be negative or beyond
// 2 GB. Seeking past the end is allowed; a later write fills the gap with zeros.
LONG _llseek(HFILE file, LONG offset, int origin);
// The same without the 2 GB limit, for downloads and uploads of any size.
int64_t _llseek64(HFILE file, int64_t offset, int origin);
// Reads and writes move the whole count unless the end of the file or an error comes first.
UINT _lread(HFILE file, void* buffer, UINT count);  // 0 at the end of the file; LFILE_ERROR on failure
// A count of 0 writes nothing and returns 0; unlike the original it does not truncate the file there.
UINT _lwrite(HFILE file, const void* buffer, UINT count);  // bytes written; LFILE_ERROR if none could be
long _hread(HFILE file, void* buffer, long count);         // -1 on failure or a negative count
long _hwrite(HFILE file, const void* buffer, long count);
HFILE _lclose(HFILE file);  // 0, or HFILE_ERROR

// Whole-file helpers for work files.
BOOL FileExists(const char* path);       // a file or a directory
LONG FileLength(const char* path);       // -1 when it is no regular file, cannot be examined or exceeds 2 GB
int64_t FileLength64(const char* path);  // -1 when it is no regular file or cannot be examined
BOOL IsDirectory(const char* path);
// What changes whenever a regular file's contents may have: which file it is, its length and its
// times of change. A copy read after the stamp was taken is current while the stamp stays equal.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
BOOL GetFileStamp(const char* path, FileStamp* stamp);  // FALSE when it is no regular file
// What a file to be sent is. A file of the kernel's own (/proc, /sys), a FIFO or a device is no
// plainFile: its size says nothing of what reading it gives, so a copy of it would be a lie.
enum class FileToSend { plainFile, missing, notPlain, unreadable };
FileToSend ExamineFileToSend(const char* path);
// Writes a temporary file in the same folder, flushes it to the disk and renames it over the old
// one, so a failure at any point leaves the old file byte for byte and no temporary behind. A new
// file is created 0600, an existing one keeps its permissions; a symbolic link is followed, so its
// target is replaced and the link stays.
BOOL ReplaceFileContents(const char* path, const std::string& contents);
// Adds `contents` at the end of an existing regular file; FALSE when there is none or the write
// falls short.
BOOL AppendFileContents(const char* path, const std::string& contents);
// While held (a run of many entries), each file appended to stays open for the next append, which
// then costs a look at its name instead of an open and a close; an append reaches the file as
// before, so a crash loses none. Ending the hold closes them.
void HoldAppendedFiles(bool hold);
// Makes the regular file at `path` (created 0666 when missing) hold `contents`, in one opening
// and without a crash-safe rename: for work files that only record. FALSE when it cannot.
BOOL OverwriteFileContents(const char* path, const std::string& contents);
// Makes the rename step of the next ReplaceFileContents fail, as a crash between writing the
// temporary file and renaming it would.
void kernel_fail_next_rename_for_test();
// What ReplaceFileContents and AppendFileContents have written to one file (a native path) since
// the test began to watch it.
struct FileWrites {
    int replacements = 0;
    int64_t bytes = 0;
};
void kernel_watch_writes_for_test(const std::string& nativePath);
FileWrites kernel_watched_writes_for_test();
// Records the URL a file came from in the attribute file managers show as "downloaded from". FALSE
// when it cannot be kept (a file system without extended attributes, say), which costs the file
// nothing.
constexpr const char* FILE_ORIGIN_ATTRIBUTE = "user.xdg.origin.url";
BOOL SetFileOrigin(const char* path, const std::string& url);
// Gives a file the modification time `utcSeconds` (seconds since 1970-01-01 00:00 UTC); FALSE when
// it cannot be set.
BOOL SetFileModifiedTime(const char* path, int64_t utcSeconds);
// What a folder holds, for walking a folder that is to be sent. A symbolic link counts as what it
// leads to, with `link` set and `realPath` the path it resolves to, so a walk can leave out what
// lies outside its folder.
enum class FolderItemKind { file, folder, other };
struct FolderItem {
    std::string name;
    FolderItemKind kind = FolderItemKind::other;
    bool link = false;
    std::string realPath;  // native, without links; empty when it cannot be resolved
};
// The items sorted by name, without "." and ".."; FALSE when the folder cannot be read.
BOOL ListFolderItems(const char* path, std::vector<FolderItem>& items);
// The native path without links, "." or ".."; empty when it cannot be resolved.
std::string RealPathOf(const char* path);
BOOL MakeDirectory(const char* path);               // one level, FALSE when it exists already
BOOL RenameFile(const char* from, const char* to);  // FALSE when `to` exists: nothing is overwritten
BOOL RemoveFile(const char* path);                  // files only, not directories
BOOL RemoveDirectory(const char* path);             // an empty one only

// The program directory's lists and logs belong to one program at a time. The lock is held on a
// file "quorbel.lck" in that directory until it is released or the process ends, so a crash
// never leaves it held. Locking again in the same process replaces the earlier lock.
constexpr const char* PROGRAM_DIRECTORY_LOCK_NAME = "quorbel.lck";
enum class DirectoryLock { Held, HeldByOther, Unavailable };  // Unavailable: the file cannot be opened
DirectoryLock LockProgramDirectory(const char* directory);
void UnlockProgramDirectory();

// Maps a DOS-style name to the native one: a drive prefix "X:" becomes the root "/" for every
// letter (there is one file system; C: is the only drive the program itself reports), '\' becomes
// '/', and runs of separators collapse into one. "C:" alone is "/"; "C:NAME" without a separator is
// NAME relative to the current directory. Native paths go through the same rules, so "/a/b" stays
// "/a/b" and a relative name stays relative. A backslash can therefore never be part of a file name.
std::string dos_to_native(const std::string& path);
// The opposite: "/home/ann" becomes "C:\home\ann", "/" becomes "C:", a relative name keeps no drive;
// separators collapse and a trailing one is dropped.
std::string native_to_dos(const std::string& path);

// Current drive (1 = A; always 3, C:) and the current directory of the default drive: the process's
// working directory without the leading '/' and with '\' separators ("" at the root, and when the
// working directory is gone).
int GetCurrentDrive();
std::string GetCurrentDirectoryOfDefaultDrive();

// Global memory. Handles come from a table; GlobalLock works for fixed and movable blocks alike and a
// block never moves. A block of size 0 still locks to a valid (empty) buffer.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, DWORD size);  // none when the memory is not there
void* GlobalLock(HGLOBAL block);              // nullptr for an unknown handle
BOOL GlobalUnlock(HGLOBAL block);             // TRUE while the block is still locked
HGLOBAL GlobalFree(HGLOBAL block);            // none on success, the handle when it is unknown
DWORD GlobalSize(HGLOBAL block);              // 0 for an unknown handle
int live_global_blocks();                     // for leak checks in tests

// Profile: one INI file, read again on every call so that another writer's change is seen.
// Section and key names match without regard to case; values are trimmed of blanks. Lines may end
// in CR LF or LF; lines written end in LF.
// GetProfileInt: the default when the key is absent or its value empty; otherwise an optional sign
// and the leading decimal digits ("12abc" is 12, "abc" is 0), limited to the range of int.
int GetProfileInt(const char* section, const char* key, int defaultValue);
// Copies at most size - 1 characters of the value, or of the default when the key is absent, and
// terminates them; returns the number copied. A null key is treated as absent.
int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);
// Replaces the value in place (the key keeps the spelling it has in the file), appends a new key at
// the end of its section and a new section at the end of the file; a null value deletes the key.
// Every other byte of the file stays as it was. The folder is created (0700) when missing, the file
// 0600, and the rewrite goes through ReplaceFileContents. FALSE for names or values that cannot be
// stored on one line (line breaks, '=' in a key, ']' in a section) and when the file cannot be
// read or written.
BOOL WriteProfileString(const char* section, const char* key, const char* value);
// An empty path goes back to the default: $QUORBEL_PROFILE, else $XDG_CONFIG_HOME/quorbel/win.ini,
// else ~/.config/quorbel/win.ini, looked up when profile_path is asked.
void set_profile_path(const std::string& nativePath);
std::string profile_path();

// Clock. Tests may install their own tick count and local time.
struct LocalTime {
    int year;    // four digits
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};
DWORD GetTickCount();  // milliseconds from an arbitrary start, wrapping at 32 bits
DWORD GetCurrentTime();
LocalTime GetLocalTime();
// An empty function keeps the real source for that half.
void set_test_clock(std::function<DWORD()> ticks, std::function<LocalTime()> localTime);
void clear_test_clock();
uint64_t monotonic_milliseconds();  // for timers; never replaced
// The wall clock in seconds since 1970-01-01 00:00 UTC, as file times count.
int64_t GetUtcSeconds();

// Character sets. The system code page and the OEM set are both Latin-1 here, so these copy;
// `from` and `to` may be the same buffer.
void OemToAnsi(const char* from, char* to);
void AnsiToOem(const char* from, char* to);

// Modules. "CTL3DV2.DLL" and "winsock.dll" are built in; tests replace the table to reach the paths
// where a module or one of its entries is missing. Module and entry names match without regard to
// case. Loading a loaded module again returns the same handle and counts a reference; the handle is
// retired when the last reference is freed.
// The four CTL3DV2.DLL entries ("Ctl3dRegister", "Ctl3dUnregister", "Ctl3dColorChange",
// "Ctl3dAutoSubclass") all have the signature BOOL (*)(HINSTANCE): cast the FARPROC to it.
using CTL3DPROC = BOOL (*)(HINSTANCE);
HINSTANCE LoadLibrary(const char* name);  // a value below 32 is an error code: 2 when not found
FARPROC GetProcAddress(HINSTANCE module, const char* entry);  // nullptr when either is unknown
void FreeLibrary(HINSTANCE module);
struct ModuleEntry {
    const char* name;
    FARPROC proc;
};
struct ModuleDefinition {
    std::string name;
    std::vector<ModuleEntry> entries;
};
// Replacing the table unloads every module: handles given out before are stale afterwards.
void set_module_table(std::vector<ModuleDefinition> modules);
void reset_module_table();  // back to the built-in modules
int loaded_module_count();
// The entries of the built-in "winsock.dll" (none while the socket layer has none to offer).
std::vector<ModuleEntry> winsock_module_entries();

// The three-dimensional look of dialogs and controls: on after "Ctl3dRegister" or
// "Ctl3dAutoSubclass", off again after "Ctl3dUnregister".
BOOL ctl3d_look_enabled();

// The running system as the About box reports it. The kernel here always runs programs protected,
// paged and pre-emptively scheduled, which is what the enhanced mode stood for, so GetWinFlags gives
// WF_PMODE | WF_ENHANCED.
constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
constexpr UINT GFSR_SYSTEMRESOURCES = 0x0000;
DWORD GetWinFlags();
// Free memory in bytes: what the kernel counts as available to programs without swapping
// (MemAvailable), 0 when it cannot be read. Wider than the original's DWORD, since machines have far
// more than 4 GB free today and a cut figure would be wrong.
uint64_t GetFreeSpace(UINT flags);
// Free system resources in percent: the share of this process's allowance of open files and
// sockets (its descriptor limit) not in use, since those are what a window, file or connection
// takes here. 0 when it cannot be found out. There is one figure, whatever `which` asks for.
UINT GetFreeSystemResources(UINT which);
// Tests may install fixed figures for the three.
struct SystemFigures {
    DWORD winFlags;
    uint64_t freeSpace;
    UINT freeResources;
};
void set_test_system_figures(const SystemFigures& figures);
void clear_test_system_figures();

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

// The desktop's folder chooser, modal over `owner`, opened at `folder` (DOS-style or native). True
// with the chosen folder in `folder`, natively, when the user chose one; false when cancelled.
BOOL BrowseForFolder(HWND owner, const char* title, std::string& folder);

// Help: the program's HTML help, shown by the desktop's browser at the anchor of the context.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, DWORD data);
// A desktop notification from the program; no error when the desktop has no notification service.
void NotifyDesktop(const std::string& title, const std::string& body);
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

// WinExec: starts a program without a shell. The command is a format of words separated by blanks,
// double quotes joining blanks into a word; it is split first, and then "%s" in a word is replaced
// by `file` (a DOS-style or native name, passed natively), so the file stays one argument whatever
// it holds. Without "%s" the file becomes the last argument. The show command has no meaning here.
// Above 31 when the program was started; 2 when it could not be, or the command names none.
constexpr UINT WINEXEC_NOT_STARTED = 2;
UINT WinExec(const char* commandFormat, const char* file, UINT showCommand);

// The clipboard. It holds at most a text (CF_TEXT, in the system code page), which the display
// backend takes from its CLIPBOARD selection and the scripted user sets.
constexpr UINT CF_TEXT = 1;
BOOL IsClipboardFormatAvailable(UINT format);
BOOL OpenClipboard(HWND hwnd);  // FALSE while it is open already
BOOL CloseClipboard();          // FALSE when it was not open
// The clipboard's own block of the text, NUL-terminated; none unless the clipboard is open and
// holds data of that format. The block belongs to the clipboard and is gone after CloseClipboard:
// copy it, never free it.
HGLOBAL GetClipboardData(UINT format);
// While the clipboard is open: EmptyClipboard drops what it holds; SetClipboardData takes a CF_TEXT
// block (the clipboard owns it from then on) and hands its text to the desktop's clipboard.
BOOL EmptyClipboard();
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
void set_clipboard_text_for_backend(std::string text);
void clear_clipboard_for_backend();

#include <optional>

// OLE 2 drag-and-drop: drop targets registered for windows, and the drags a backend (XDND) or the
// scripted user makes over them. Objects are counted as in OLE: whoever keeps a pointer holds a
// reference, and an object deletes itself when its last one is released.
using HRESULT = LONG;
using ULONG = DWORD;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80000003);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);

struct IID {
    DWORD data1;
    WORD data2;
    WORD data3;
    BYTE data4[8];
    friend bool operator==(const IID&, const IID&) = default;
};
using REFIID = const IID&;
extern const IID IID_IUnknown;
extern const IID IID_IDropTarget;

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;
constexpr DWORD MK_LBUTTON = 0x0001;
constexpr DWORD MK_SHIFT = 0x0004;
constexpr DWORD MK_CONTROL = 0x0008;
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1;

struct POINTL {
    LONG x;
    LONG y;
};
struct FORMATETC {
    UINT cfFormat;
    void* ptd;  // target device: always none here
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};
class IUnknown;
struct STGMEDIUM {
    DWORD tymed;
    HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;  // none: ReleaseStgMedium frees hGlobal
};

class IUnknown {
  public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;  // objects go with their last Release
};

class IDataObject : public IUnknown {
  public:
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;

  protected:
    ~IDataObject() = default;
};

// `effect` comes in holding the effects the source allows and goes out holding the chosen one.
class IDropTarget : public IUnknown {
  public:
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

  protected:
    ~IDropTarget() = default;
};

// Initialisations nest; each successful one wants its OleUninitialize. There is no allocator of
// one's own: anything but none is E_INVALIDARG.
HRESULT OleInitialize(void* allocator);
void OleUninitialize();
void ole_fail_next_initialize_for_test();
// A lock holds a reference on the object; the unlock releases it (so the last unlock may delete it).
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases);
// The registration holds a reference on the target until RevokeDragDrop.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
void ReleaseStgMedium(STGMEDIUM* medium);
// The target registered for the window, without a reference of the caller's; none when there is none.
IDropTarget* registered_drop_target(HWND hwnd);
// A user drags data over the window, holding the keys of `keyState`, and lets go: DragEnter and
// DragOver, then Drop when the target accepted, DragLeave when it did not. The data offers `text` as
// CF_TEXT, or no text form when it is absent. The effect the drop ended with; none when the window
// has no target or the target refused.
DWORD drop_text_on(HWND hwnd, std::optional<std::string> text, DWORD keyState, DWORD allowedEffects);

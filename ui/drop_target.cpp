/*
 * Takes text dragged onto a window through OLE and queues it as a URL to receive. DragEnter notes
 * whether the data offers text, QueryDrop chooses the effect from that note, the keys and what the
 * source allows, and Drop makes the same choice again before it fetches the text. The text is then
 * parsed, compared with the list and queued. RegisterDropTarget must have succeeded before any of
 * this, and RevokeDropTarget undoes it.
 */
#include "ui/drop_target.h"

#include <cstring>
#include <string>

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/list_extent.h"
#include "queue/queue_line.h"
#include "transfer/run_commands.h"
#include "ui/list_status.h"
#include "ui/listed_url.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

// True between a successful registration and its revocation; while it is false RevokeDropTarget
// does nothing.
bool oleReady = false;
CDropTarget* dropTarget = nullptr;

// Plain text in a global memory block. DragEnter's test and Drop's fetch share it, so the format
// fetched is the one that was offered.
FORMATETC text_format() {
    return FORMATETC{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// DROPEFFECT_NONE here means that the keys express no wish, not that the drop is refused;
// QueryDrop then takes any effect the source allows.
DWORD effect_of_keys(DWORD keyState) {
    const bool control = keyState & MK_CONTROL;
    const bool shift = keyState & MK_SHIFT;
    if (control && shift) {
        return DROPEFFECT_LINK;
    }
    return control ? DROPEFFECT_COPY : shift ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

// The text up to its NUL, never beyond the block.
std::string medium_text(const STGMEDIUM& medium) {
    const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
    if (!bytes) {
        return std::string();
    }
    // The block may be larger than its text or lack a NUL: "abc" and a NUL in a 16-byte block give
    // 3 characters, 16 bytes without a NUL give all 16.
    const size_t size = GlobalSize(medium.hGlobal);
    const void* end = std::memchr(bytes, '\0', size);
    std::string text(bytes, end ? static_cast<const char*>(end) - bytes : size);
    GlobalUnlock(medium.hGlobal);
    return text;
}

void add_dropped_url(std::string text) {
    ParsedUrl url;
    // Kept for the message, which explains the text as it was dropped; the list check and the new
    // entry use the text as it stands after the parse.
    const std::string dropped = text;
    if (ParseUrl(text, url, false) != 0) {
        MessageBeep(0);
        ShowListMessage(WhyNotUrl(dropped));
        return;
    }
    // In send mode a URL names no local file to send, so nothing is added.
    if (CurrentMode() != MODE_RECEIVE) {
        return;
    }
    if (IsUrlListed(text)) {
        ShowListMessage(ALREADY_LISTED);
    } else if (AddQueueEntry(text, url, CurrentMode()) != 0) {
        MessageBeep(0);
    }
}

}  // namespace

HRESULT CDropTarget::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDropTarget::AddRef() {
    return ++refCount;
}

// The last release deletes the object, so it must have been made with new, and no member may be
// read afterwards: hence the literal 0.
ULONG CDropTarget::Release() {
    if (--refCount > 0) {
        return refCount;
    }
    delete this;
    return 0;
}

HRESULT CDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL, DWORD* effect) {
    const FORMATETC format = text_format();
    // A missing data object counts as no text, and the drag is then refused.
    acceptText = data && data->QueryGetData(&format) == S_OK ? 1 : 0;
    QueryDrop(keyState, effect);
    return S_OK;
}

HRESULT CDropTarget::DragOver(DWORD keyState, POINTL, DWORD* effect) {
    QueryDrop(keyState, effect);
    return S_OK;
}

HRESULT CDropTarget::DragLeave() {
    acceptText = 0;
    return S_OK;
}

// The effect goes both ways: on entry it holds what the source allows, on return the one chosen.
// It is read before it is overwritten, and a refusal leaves DROPEFFECT_NONE.
BOOL CDropTarget::QueryDrop(DWORD keyState, DWORD* effect) {
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (!acceptText) {
        return FALSE;
    }
    const DWORD byKeys = effect_of_keys(keyState);
    // The order is the preference when no key is held: a source that allows copy and link gets
    // copy. With Control held, a source that allows only move is refused.
    const DWORD candidates[] = {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_LINK};
    for (DWORD candidate : candidates) {
        if ((byKeys == DROPEFFECT_NONE || byKeys == candidate) && (allowed & candidate)) {
            *effect = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

HRESULT CDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL, DWORD* effect) {
    // A refused drop is no error: S_OK goes back with the effect at DROPEFFECT_NONE.
    if (!QueryDrop(keyState, effect)) {
        return S_OK;
    }
    const FORMATETC format = text_format();
    STGMEDIUM medium{};
    const HRESULT result = data ? data->GetData(&format, &medium) : E_INVALIDARG;
    if (result != S_OK) {
        *effect = DROPEFFECT_NONE;
        return result;
    }
    std::string text = medium_text(medium);
    // Released before the parse, which may hold a password question open.
    ReleaseStgMedium(&medium);
    add_dropped_url(std::move(text));
    // Runs after a rejected or duplicate URL too, as add_dropped_url reports no result.
    SetListExtent(queueList, false);
    ShowSelectionCount();
    return S_OK;
}

int RegisterDropTarget(HWND hwnd) {
    if (OleInitialize(nullptr) != S_OK) {
        MessageBox(
            hwnd,
            "Requires OLE2.DLL for Windows 3.1 to support drag and drop from browser. Use Copy and Paste",
            "Message", MB_ICONINFORMATION | MB_TASKMODAL);
        oleReady = false;
        return -1;
    }
    oleReady = true;
    dropTarget = new CDropTarget;
    CoLockObjectExternal(dropTarget, TRUE, TRUE);
    RegisterDragDrop(hwnd, dropTarget);
    return 0;
}

// The revocation and the Release give back the references of the registration and the creation;
// the unlock gives back the last one, which deletes the target.
void RevokeDropTarget(HWND hwnd) {
    if (!oleReady) {
        return;
    }
    // The revocation and the unlock are OLE calls, so OleUninitialize has to follow them.
    RevokeDragDrop(hwnd);
    dropTarget->Release();
    CoLockObjectExternal(dropTarget, FALSE, TRUE);
    dropTarget = nullptr;
    OleUninitialize();
    oleReady = false;
}

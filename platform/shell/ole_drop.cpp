// OLE 2 drag-and-drop: the library's state, the registered drop targets, and the data of a drag.
#include <cstring>
#include <map>
#include <utility>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

const IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget{0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Process-wide state. Each entry in `targets` stands for one reference held on the target, and
// each count in `locks` for that many references on the object.
struct OleState {
    int initialisations = 0;
    bool failNextInitialize = false;
    std::map<uintptr_t, IDropTarget*> targets;  // by window handle
    std::map<IUnknown*, int> locks;
};

OleState& ole() {
    static OleState state;
    return state;
}

// tymed is a set of bits, so a request that allows other media besides a global block still
// matches. An lindex of -1 asks for the whole content.
bool is_text_format(const FORMATETC* format) {
    return format && format->cfFormat == CF_TEXT && format->ptd == nullptr &&
           format->dwAspect == DVASPECT_CONTENT && format->lindex == -1 && (format->tymed & TYMED_HGLOBAL);
}

// The dragged data: a text in CF_TEXT, or nothing the target can take.
class DraggedText final : public IDataObject {
  public:
    explicit DraggedText(std::optional<std::string> text) : text_(std::move(text)) {}

    // Targets use the data object they are given; only IUnknown is asked for besides.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown ? this : nullptr;
        // The caller's pointer is already null here, so a refused request leaves no stale value
        // behind.
        if (!*object) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    // After the delete no member may be touched, hence the literal 0. The private destructor makes
    // this the only way an object goes, so it has to be created with new.
    ULONG Release() override {
        if (--references_ > 0) {
            return references_;
        }
        delete this;
        return 0;
    }

    HRESULT QueryGetData(const FORMATETC* format) override {
        return text_ && is_text_format(format) ? S_OK : DV_E_FORMATETC;
    }

    // Each call makes a fresh block, which the caller owns: with no pUnkForRelease set,
    // ReleaseStgMedium frees it.
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
        if (!medium || QueryGetData(format) != S_OK) {
            return DV_E_FORMATETC;
        }
        HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(text_->size() + 1));
        void* bytes = GlobalLock(block);
        if (!bytes) {
            GlobalFree(block);
            return E_OUTOFMEMORY;
        }
        std::memcpy(bytes, text_->c_str(), text_->size() + 1);
        GlobalUnlock(block);
        *medium = STGMEDIUM{TYMED_HGLOBAL, block, nullptr};
        return S_OK;
    }

  private:
    ~DraggedText() = default;
    std::optional<std::string> text_;
    // The first reference belongs to whoever created the object.
    ULONG references_ = 1;
};

}  // namespace

HRESULT OleInitialize(void* allocator) {
    if (allocator) {
        return E_INVALIDARG;
    }
    // Reads and clears the flag in one step, so just one call fails. A failed call is not counted
    // and needs no OleUninitialize.
    if (std::exchange(ole().failNextInitialize, false)) {
        return E_OUTOFMEMORY;
    }
    ++ole().initialisations;
    return S_OK;
}

void OleUninitialize() {
    // A surplus call is ignored rather than taking the count below zero.
    if (ole().initialisations > 0) {
        --ole().initialisations;
    }
}

void ole_fail_next_initialize_for_test() {
    ole().failNextInitialize = true;
}

// Locks are counted per object: after two locks, two unlocks succeed and a third is E_INVALIDARG
// without touching the object. The last parameter has no effect.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL /*lastUnlockReleases*/) {
    if (!object) {
        return E_INVALIDARG;
    }
    if (lock) {
        ++ole().locks[object];
        object->AddRef();
        return S_OK;
    }
    auto it = ole().locks.find(object);
    if (it == ole().locks.end()) {
        return E_INVALIDARG;
    }
    if (--it->second == 0) {
        ole().locks.erase(it);  // before the Release that may delete the object
    }
    object->Release();
    return S_OK;
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
    if (ole().initialisations == 0) {
        return CO_E_NOTINITIALIZED;
    }
    if (!target) {
        return E_INVALIDARG;
    }
    if (!IsWindow(hwnd)) {
        return DRAGDROP_E_INVALIDHWND;
    }
    // emplace leaves an existing entry alone, so a second registration neither replaces the first
    // target nor takes a reference.
    if (!ole().targets.emplace(index_from_handle(hwnd), target).second) {
        return DRAGDROP_E_ALREADYREGISTERED;
    }
    target->AddRef();
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    auto it = ole().targets.find(index_from_handle(hwnd));
    if (it == ole().targets.end()) {
        return DRAGDROP_E_NOTREGISTERED;
    }
    IDropTarget* target = it->second;
    // Removed before the Release, which may delete the target, so that the map never holds a
    // dangling pointer.
    ole().targets.erase(it);
    target->Release();
    return S_OK;
}

// A medium with pUnkForRelease leaves its block to that object. Resetting the medium makes a
// second call do nothing.
void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium || medium->tymed != TYMED_HGLOBAL) {
        return;
    }
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else {
        GlobalFree(medium->hGlobal);
    }
    *medium = STGMEDIUM{0, nullptr, nullptr};
}

IDropTarget* registered_drop_target(HWND hwnd) {
    auto it = ole().targets.find(index_from_handle(hwnd));
    // The entry of a window that no longer exists may still be there, so the window is checked
    // too.
    return it != ole().targets.end() && IsWindow(hwnd) ? it->second : nullptr;
}

// Plays a whole drag in one call, always at point 0,0. A refusal in DragEnter or DragOver leads to
// DragLeave instead of Drop.
DWORD drop_text_on(HWND hwnd, std::optional<std::string> text, DWORD keyState, DWORD allowedEffects) {
    IDropTarget* target = registered_drop_target(hwnd);
    if (!target) {
        return DROPEFFECT_NONE;
    }
    // Drop may open dialogs, during which the window could revoke its target: keep it alive.
    target->AddRef();
    auto* data = new DraggedText(std::move(text));
    const POINTL point{0, 0};
    const DWORD dragging = keyState | MK_LBUTTON;
    DWORD effect = allowedEffects;
    bool accepted = target->DragEnter(data, dragging, point, &effect) == S_OK && effect != DROPEFFECT_NONE;
    if (accepted) {
        // The target has overwritten `effect` with its choice, so the allowed set is restored
        // before each call. If copy and move (3) are allowed and DragEnter picks copy (1),
        // DragOver would otherwise be offered copy alone.
        effect = allowedEffects;
        accepted = target->DragOver(dragging, point, &effect) == S_OK && effect != DROPEFFECT_NONE;
    }
    if (accepted) {
        effect = allowedEffects;
        // The button counts as held during the drag and as released at the drop.
        if (target->Drop(data, keyState & ~MK_LBUTTON, point, &effect) != S_OK) {
            effect = DROPEFFECT_NONE;
        }
    } else {
        target->DragLeave();
        effect = DROPEFFECT_NONE;
    }
    // Gives up the creator's reference; the data lives on if the target has kept one of its own.
    data->Release();
    target->Release();
    return effect;
}

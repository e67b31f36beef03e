// The main window as drop target for text dragged from a browser: the dropped text is a URL.
#pragma once

#include <cstdint>

#include "platform/shell/shell.h"

class CDropTarget final : public IDropTarget {
  public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  private:
    ~CDropTarget() = default;  // the last Release deletes it
    // Chooses the effect from the keys and the effects in `effect`; TRUE when a drop is possible.
    BOOL QueryDrop(DWORD keyState, DWORD* effect);

    ULONG refCount = 1;
    int16_t acceptText = 0;  // the dragged data can be had as text
};

// Start-up: OLE and the main window as drop target. 0, or -1 after telling the user that dragging
// from a browser is not available.
int RegisterDropTarget(HWND hwnd);
// Shutdown; nothing when the registration did not happen.
void RevokeDropTarget(HWND hwnd);

/*
 * Passes the caller's current folder to the backend's folder chooser and overwrites it only when a
 * non-empty choice comes back.
 */
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

BOOL BrowseForFolder(HWND owner, const char* title, std::string& folder) {
    const std::optional<std::string> chosen =
        backend().choose_folder(owner, title ? title : "", dos_to_native(folder));
    if (!chosen || chosen->empty()) {
        return FALSE;
    }
    folder = *chosen;
    return TRUE;
}

/*
 * Puts up an error box for a path that IsUnsendableFile reports, and returns once the user
 * dismisses it.
 */
#include "ui/unsendable_file.h"

#include "entry/local_names.h"
#include "platform/core/user.h"

bool RefuseUnsendableFile(const std::string& path) {
    if (!IsUnsendableFile(path)) {
        return false;
    }
    const std::string text = "Not a regular file, so it cannot be sent: " + path;
    // There is no owner window, so MB_TASKMODAL is what blocks the others.
    MessageBox(nullptr, text.c_str(), "Error", MB_ICONSTOP | MB_TASKMODAL);
    return true;
}

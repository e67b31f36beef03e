// Procedure instances and the cursor. Procedure instances are the procedures themselves here; they
// are counted so that tests can see each one released.
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/testing.h"

namespace {

int liveProcInstances = 0;
HCURSOR currentCursor = nullptr;

}  // namespace

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    if (proc) {
        ++liveProcInstances;
    }
    return proc;
}

void FreeProcInstance(FARPROC proc) {
    if (proc && liveProcInstances > 0) {
        --liveProcInstances;
    }
}

int live_proc_instances() {
    return liveProcInstances;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    return previous;
}

HCURSOR current_cursor() {
    return currentCursor;
}

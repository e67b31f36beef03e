// The dialog templates of the program, looked up by name.
#include "platform/core/resource_types.h"
#include "platform/kernel/letter_case.h"
#include "resources/dialogs/dialog_list.h"

namespace {

const DialogTemplate* const ALL_DIALOGS[] = {
#define QUORBEL_DIALOG(symbol) &symbol,
    QUORBEL_DIALOG_LIST
#undef QUORBEL_DIALOG
    nullptr};

}  // namespace

const DialogTemplate* find_dialog_resource(const char* name) {
    for (const DialogTemplate* dialog : ALL_DIALOGS) {
        if (dialog && equal_ignoring_case(dialog->name, name)) {
            return dialog;
        }
    }
    return nullptr;
}

#include "platform/fltk/folder_chooser.h"

#include <FL/Fl_Native_File_Chooser.H>

std::optional<std::string> choose_folder_on_desktop(const std::string& title, const std::string& start) {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    chooser.title(title.c_str());
    chooser.directory(start.c_str());
    // show() runs the chooser's own loop until the user closes it: 0 chosen, 1 cancelled, -1 failed.
    if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename()) {
        return std::nullopt;
    }
    return std::string(chooser.filename());
}

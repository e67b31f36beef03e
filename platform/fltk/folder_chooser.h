// The desktop's own folder chooser (GTK's where FLTK finds it, else FLTK's).
#pragma once

#include <optional>
#include <string>

std::optional<std::string> choose_folder_on_desktop(const std::string& title, const std::string& start);

// Whether the work list already holds a URL, as the list shows it (password masked).
#pragma once

#include <string>

bool IsUrlListed(const std::string& displayUrl);

// Said in the status line when a paste or a drop brings a URL the list holds.
constexpr const char* ALREADY_LISTED = "This URL is already in the list";

// URLs named on the command line, or handed over by a later start on the same program directory:
// each goes to the receive list as the New dialog adds a typed one.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

constexpr UINT UM_HAND_OVER = 1040;  // posted when a later start has handed URLs over

void AddCommandLineUrls(const std::vector<std::string>& urls);
// The program directory that hand-overs are keyed on, as a native path; reads the profile.
std::string HandOverDirectory();

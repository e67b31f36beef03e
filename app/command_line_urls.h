// URLs named on the command line, or handed over by a later start on the same program directory:
// each goes to the receive list as the New dialog adds a typed one.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "resources/ids.h"

// URLs that come while the send list is in use (a send run, or a dialog that works on it) wait,
// and timer 29 tries them again, so that the mode never changes under a send.
void AddCommandLineUrls(const std::vector<std::string>& urls);
void OnHandOverTimer(UINT id);
// The program directory that hand-overs are keyed on, as a native path; reads the profile.
std::string HandOverDirectory();

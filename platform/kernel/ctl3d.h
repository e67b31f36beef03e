// The entries of the built-in "CTL3DV2.DLL".
#pragma once

#include <vector>

#include "platform/kernel/kernel.h"

std::vector<ModuleEntry> ctl3d_module_entries();

// The direction of the work list and of a run.
#pragma once

#include <cstdint>

enum TransferMode : int16_t { MODE_RECEIVE = 0, MODE_SEND = 1 };

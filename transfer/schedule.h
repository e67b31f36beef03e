// The scheduled receive and send runs; a schedule does not survive a restart.
#pragma once

#include <cstdint>

#include "resources/ids.h"

struct Schedule {
    uint16_t receiveHour = 0;
    uint16_t receiveMinute = 0;
    int16_t receiveScheduled = 0;
    uint16_t sendHour = 0;
    uint16_t sendMinute = 0;
    int16_t sendScheduled = 0;
};

extern Schedule schedule;

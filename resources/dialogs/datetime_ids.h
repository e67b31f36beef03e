// The controls of "DATETIME", the time of a scheduled run.
#pragma once

constexpr int IDC_LATER_TIME = 101;
constexpr int IDC_LATER_ARROWS = 102;
constexpr int IDC_LATER_SCHEDULE = 103;
constexpr int IDC_LATER_HELP = 998;

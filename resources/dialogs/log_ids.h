// The controls of the two logs, "DOWNLOG" and "UPLOADLOG"; the upload log has no Remove, Execute
// or Help.
#pragma once

constexpr int IDC_LOG_CLEAR = 1;
constexpr int IDC_LOG_CLOSE = 2;
constexpr int IDC_LOG_LIST = 101;
constexpr int IDC_LOG_REMOVE = 102;  // "Remove file from log after executing"
constexpr int IDC_LOG_EXECUTE = 103;
constexpr int IDC_LOG_HELP = 998;

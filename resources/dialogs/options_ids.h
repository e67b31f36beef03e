// The controls of "OPTIONS", one field or check box per setting.
#pragma once

constexpr int IDC_OPTIONS_CYCLE_DOWNLOAD = 101;
constexpr int IDC_OPTIONS_CYCLE_UPLOAD = 102;
constexpr int IDC_OPTIONS_SPEED_LIMIT = 103;
constexpr int IDC_OPTIONS_LONG_NAMES = 104;
constexpr int IDC_OPTIONS_STALL_TIMEOUT = 105;
constexpr int IDC_OPTIONS_FTP_TLS = 106;
constexpr int IDC_OPTIONS_ACCEPT_HOST_KEYS = 107;
constexpr int IDC_OPTIONS_KEEP_SERVER_TIMES = 108;
constexpr int IDC_OPTIONS_FOLDER_DEPTH = 109;
constexpr int IDC_OPTIONS_HELP = 998;

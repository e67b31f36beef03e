// The controls of "setting", the settings dialog; everything below the rule is the proxy half.
#pragma once

constexpr int IDC_SETTING_EMAIL = 78;
constexpr int IDC_SETTING_DOWNLOAD = 103;
constexpr int IDC_SETTING_BROWSE = 16;       // the desktop's folder chooser for the download directory
constexpr int IDC_SETTING_AUTO_RESUME = 31;  // ResumeOption 0; 32 is 1
constexpr int IDC_SETTING_OVERWRITE = 32;
constexpr int IDC_SETTING_TYPE_AUTO = 33;  // Filetype 0; 34 is 1, 35 is 2
constexpr int IDC_SETTING_TYPE_BINARY = 34;
constexpr int IDC_SETTING_TYPE_ASCII = 35;
constexpr int IDC_SETTING_DROP_WINDOW = 14;
constexpr int IDC_SETTING_FIREWALL = 30;
constexpr int IDC_SETTING_PASSIVE = 11;
constexpr int IDC_SETTING_OPTIONS = 15;
constexpr int IDC_SETTING_HELP = 998;
constexpr int IDC_SETTING_RULE = 10;  // the collapsed dialog ends here
constexpr int IDC_SETTING_HTTP_ADDRESS = 72;
constexpr int IDC_SETTING_HTTP_PORT = 74;
constexpr int IDC_SETTING_HTTP_SCRIPT = 102;
constexpr int IDC_SETTING_HTTP_EDIT = 76;
constexpr int IDC_SETTING_HTTP_CHECK = 75;
constexpr int IDC_SETTING_FTP_ADDRESS = 73;
constexpr int IDC_SETTING_FTP_PORT = 79;
constexpr int IDC_SETTING_FTP_SCRIPT = 101;
constexpr int IDC_SETTING_FTP_EDIT = 12;
constexpr int IDC_SETTING_FTP_CHECK = 13;

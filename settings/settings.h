// The settings of the profile section "Quorbel", read once at start-up, and the drawing resources.
#pragma once

#include <string>

#include "platform/types.h"

constexpr const char* PROFILE_SECTION = "Quorbel";
constexpr const char* DEFAULT_EMAIL = "guest@";
constexpr const char* HELP_FILE_NAME = "Quorbel.HLP";

struct Settings {
    std::string email;  // profile key "EMAIL", read as "email"
    std::string DOWNLOAD;
    std::string INSTALLDIR;
    int Firewall = 0;
    int Passive = 1;
    std::string FirewallAddressFTP;
    int FirewallPortFTP = 23;
    std::string FirewallAddressHTTP;
    int FirewallPortHTTP = 23;
    int UseHTTPScript = 0;
    int UseFTPScript = 0;
    int ResumeOption = 0;
    int Filetype = 0;
    int WindowMode = 0;
    int CycleDownload = 0;
    int CycleUpload = 0;
    int RemoveLog = 0;
    int LongNames = 0;          // downloads keep the URL's whole file name instead of an 8.3 one
    int FolderDepth = 10;       // folder levels walked below a folder that is sent whole
    int SpeedLimit = 0;         // KiB/s for each transfer; 0 for no limit
    int StallTimeout = 120;     // seconds without a byte moving before a transfer fails; 0: never
    int KeepServerTimes = 1;    // a received file takes the modification time the server gives
    int FtpTlsWhenOffered = 0;  // ftp:// asks for AUTH TLS, in the clear only when the server has none
    int AcceptNewHostKeys = 0;  // an SSH server not in known_hosts is trusted and recorded
    std::string HelpFile;       // INSTALLDIR + "\Quorbel.HLP"
    std::string InstallPrefix;  // INSTALLDIR + "\"
};

extern Settings settings;

// Start-up reads, in the order the main window's creation needs them.
int ReadWindowMode();
void ReadTransferSettings();
// FolderDepth within 0..MAX_FOLDER_DEPTH: deeper than a path can reach would only walk in vain.
constexpr int MAX_FOLDER_DEPTH = 255;
int ReadFolderDepth();
// "StallTimeout" in seconds; a negative value counts as the default.
constexpr int DEFAULT_STALL_TIMEOUT = 120;
int ReadStallTimeout();
std::string ProgramDirectory();
void ReadDirectorySettings();  // INSTALLDIR, DOWNLOAD, HelpFile, InstallPrefix

// The highest proxy port; 0 stands for none, as the settings dialog stores an empty field.
constexpr int HIGHEST_PROXY_PORT = 65535;

// Why the profile cannot be used as it stands, for the message that stops start-up; empty when it
// can. A cut directory would be another folder.
std::string SettingsFault();
// Why the proxy port `port`, read from `key`, cannot be used, or empty. A port past 65535 would
// reach another port; it is refused where a run would use it, so a profile that never goes through
// that proxy still starts.
std::string ProxyPortFault(const char* key, int port);

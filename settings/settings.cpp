// Reading the profile section into Settings, and the program directory.
#include "settings/settings.h"

#include <algorithm>
#include <string>

#include "platform/kernel/kernel.h"

// The single instance that settings.h declares extern. The struct's initialisers hold until the
// Read functions below assign the profile's values.
Settings settings;

namespace {

std::string read_text(const char* key, const std::string& fallback, int bufferSize) {
    std::string buffer(static_cast<size_t>(bufferSize), '\0');
    // The returned length leaves out the terminating zero, so the resize below strips it along
    // with the unused rest of the buffer.
    const int length = GetProfileString(PROFILE_SECTION, key, fallback.c_str(), buffer.data(), bufferSize);
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

// Directories are held whole: a cut path would put the work files somewhere else.
constexpr int DIRECTORY_BUFFER = 1024;

int read_int(const char* key, int fallback) {
    return GetProfileInt(PROFILE_SECTION, key, fallback);
}

}  // namespace

// Sizes are the buffer sizes: a value keeps at most one character less.
void ReadTransferSettings() {
    // WindowMode and the directories are not filled here. The proxy ports are stored as read,
    // without a range check, which ProxyPortFault makes separately.
    settings.ResumeOption = read_int("ResumeOption", 0);
    settings.Filetype = read_int("Filetype", 0);
    settings.CycleDownload = read_int("CycleDownload", 0);
    settings.CycleUpload = read_int("CycleUpload", 0);
    settings.LongNames = read_int("LongNames", 0);
    settings.FolderDepth = ReadFolderDepth();
    settings.SpeedLimit = read_int("SpeedLimit", 0);
    settings.FirewallAddressFTP = read_text("FirewallAddressFTP", "", 255);
    settings.FirewallPortFTP = read_int("FirewallPortFTP", 23);
    settings.FirewallAddressHTTP = read_text("FirewallAddressHTTP", "", 255);
    settings.FirewallPortHTTP = read_int("FirewallPortHTTP", 23);
    settings.email = read_text("email", DEFAULT_EMAIL, 255);
    settings.Firewall = read_int("Firewall", 0);
    settings.Passive = read_int("Passive", 1);
    settings.UseHTTPScript = read_int("UseHTTPScript", 0);
    settings.UseFTPScript = read_int("UseFTPScript", 0);
    settings.StallTimeout = ReadStallTimeout();
    settings.KeepServerTimes = read_int("KeepServerTimes", 1);
    settings.FtpTlsWhenOffered = read_int("FtpTlsWhenOffered", 0);
    settings.AcceptNewHostKeys = read_int("AcceptNewHostKeys", 0);
}

int ReadFolderDepth() {
    // A profile value of 300 becomes 255 and -1 becomes 0.
    return std::clamp(read_int("FolderDepth", 10), 0, MAX_FOLDER_DEPTH);
}

int ReadStallTimeout() {
    const int seconds = read_int("StallTimeout", DEFAULT_STALL_TIMEOUT);
    // Zero must pass unchanged because it turns the stall limit off; -5 becomes 120.
    return seconds < 0 ? DEFAULT_STALL_TIMEOUT : seconds;
}

int ReadWindowMode() {
    return read_int("WindowMode", 0);
}

// The current drive as a letter and ':', then '\' and the current directory unless at the root.
std::string ProgramDirectory() {
    // Drives count from 1 here, so 3 gives 'C'.
    std::string directory(1, static_cast<char>('A' + GetCurrentDrive() - 1));
    directory += ':';
    const std::string current = GetCurrentDirectoryOfDefaultDrive();
    if (!current.empty()) {
        // OemToAnsi also writes a terminating zero, hence the extra byte, which the resize after
        // it removes again.
        std::string ansi(current.size() + 1, '\0');
        OemToAnsi(current.c_str(), ansi.data());
        ansi.resize(current.size());
        directory += '\\';
        directory += ansi;
    }
    return directory;
}

std::string ProxyPortFault(const char* key, int port) {
    // Zero passes as "no port", while 70000 or -1 gets the message.
    if (port >= 0 && port <= HIGHEST_PROXY_PORT) {
        return std::string();
    }
    return std::string(key) + " in the profile is " + std::to_string(port) +
           ", which is no port: give one from 1 to 65535";
}

std::string SettingsFault() {
    for (const char* key : {"INSTALLDIR", "DOWNLOAD"}) {
        // One character more than is kept tells a value that would be cut.
        if (read_text(key, "", DIRECTORY_BUFFER + 1).size() >= static_cast<size_t>(DIRECTORY_BUFFER)) {
            return std::string(key) + " in the profile is longer than " +
                   std::to_string(DIRECTORY_BUFFER - 1) +
                   " characters; the program would use another folder.";
        }
    }
    return std::string();
}

void ReadDirectorySettings() {
    // INSTALLDIR must be set first: it is the fallback for DOWNLOAD and the base of the two paths
    // built below.
    settings.INSTALLDIR = read_text("INSTALLDIR", ProgramDirectory(), DIRECTORY_BUFFER);
    settings.DOWNLOAD = read_text("DOWNLOAD", settings.INSTALLDIR, DIRECTORY_BUFFER);
    settings.HelpFile = settings.INSTALLDIR + "\\" + HELP_FILE_NAME;
    settings.InstallPrefix = settings.INSTALLDIR + "\\";
}

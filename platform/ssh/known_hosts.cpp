// ~/.ssh/known_hosts, judged one line at a time: a line the library cannot read (a marker, a key
// type it does not know) is passed over instead of ending the reading, and a line kept is kept as
// the user wrote it.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/ssh/fingerprint.h"
#include "platform/ssh/ssh_session.h"

namespace {

// When set, goes before both QUORBEL_SSH_HOME and the passwd entry.
std::string testHome;

std::string home_folder() {
    if (!testHome.empty()) {
        return testHome;
    }
    // The tests' runs of the binary keep their keys and known hosts away from the real user's.
    if (const char* forced = std::getenv("QUORBEL_SSH_HOME"); forced != nullptr && *forced != '\0') {
        return forced;
    }
    // As OpenSSH does: the passwd entry, not $HOME.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

std::string ssh_folder() {
    return home_folder() + "/.ssh";
}

std::string known_hosts_path() {
    return ssh_folder() + "/known_hosts";
}

// How the file names the server: OpenSSH's own form, the port in brackets unless it is 22.
std::string host_entry_name(const SSHSESSION& session) {
    // Port 22 gives "example.org", port 2222 gives "[example.org]:2222". Checking and adding both
    // use this form, so an added line is found again.
    return session.port == 22 ? session.host : "[" + session.host + "]:" + std::to_string(session.port);
}

// Pairs the library's two numberings of key types: the one a session reports and the one its known
// hosts functions take.
struct KnownKeyType {
    int hostKeyType;
    int knownHostType;
};

constexpr KnownKeyType kKnownKeyTypes[] = {
    {LIBSSH2_HOSTKEY_TYPE_RSA, LIBSSH2_KNOWNHOST_KEY_SSHRSA},
    {LIBSSH2_HOSTKEY_TYPE_DSS, LIBSSH2_KNOWNHOST_KEY_SSHDSS},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_256, LIBSSH2_KNOWNHOST_KEY_ECDSA_256},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_384, LIBSSH2_KNOWNHOST_KEY_ECDSA_384},
    {LIBSSH2_HOSTKEY_TYPE_ECDSA_521, LIBSSH2_KNOWNHOST_KEY_ECDSA_521},
    {LIBSSH2_HOSTKEY_TYPE_ED25519, LIBSSH2_KNOWNHOST_KEY_ED25519},
};

// The blob points into memory of the library's session: it is not freed here and must not outlive
// the session. A knownHostType of 0 means that no type was matched.
struct HostKey {
    const char* blob = nullptr;
    size_t length = 0;
    int knownHostType = 0;
};

// Gives nothing when the session has no host key yet or when its type is not in the table, so
// callers never search or write with an untyped key.
std::optional<HostKey> server_key(const SSHSESSION& session) {
    HostKey key;
    int type = 0;
    key.blob = libssh2_session_hostkey(session.ssh, &key.length, &type);
    for (const auto& known : kKnownKeyTypes) {
        if (known.hostKeyType == type) {
            key.knownHostType = known.knownHostType;
        }
    }
    if (key.blob == nullptr || key.knownHostType == 0) {
        return std::nullopt;
    }
    return key;
}

// The default, not found, also stands for a line that could not be read, so such a line neither
// confirms nor contradicts the server's key.
struct LineJudgement {
    int check = LIBSSH2_KNOWNHOST_CHECK_NOTFOUND;
    std::string oldFingerprint;  // for a mismatch
};

// Each line gets a collection of its own, so one the library rejects cannot affect the judgement
// of the others, and the result belongs to exactly this line.
LineJudgement judge_line(const SSHSESSION& session, const std::string& line, const HostKey& key) {
    LineJudgement judgement;
    LIBSSH2_KNOWNHOSTS* hosts = libssh2_knownhost_init(session.ssh);
    if (hosts == nullptr) {
        return judgement;
    }
    if (libssh2_knownhost_readline(hosts, line.data(), line.size(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) == 0) {
        libssh2_knownhost* found = nullptr;
        // The name is given unhashed and the key as raw bytes. With the key type in the mask, an
        // entry of another type for the same host is not taken for a mismatch.
        const int mask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | key.knownHostType;
        // Port -1: the name carries the port already, and no plain entry stands in for it.
        judgement.check = libssh2_knownhost_checkp(hosts, host_entry_name(session).c_str(), -1, key.blob,
                                                   key.length, mask, &found);
        // The found entry belongs to the collection, so its fingerprint is taken before the
        // collection is freed. A key that does not decode leaves the fingerprint empty.
        if (judgement.check == LIBSSH2_KNOWNHOST_CHECK_MISMATCH && found != nullptr &&
            found->key != nullptr) {
            judgement.oldFingerprint = fingerprint_of_base64_key(found->key).value_or("");
        }
    }
    libssh2_knownhost_free(hosts);
    return judgement;
}

// A file that is missing or cannot be opened gives no lines. The line ends are dropped here and
// put back by replace_file.
std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The server's key as a line of the file, hashed as it is not: the user can read whom it trusts.
std::optional<std::string> new_line(const SSHSESSION& session, const HostKey& key) {
    LIBSSH2_KNOWNHOSTS* hosts = libssh2_knownhost_init(session.ssh);
    if (hosts == nullptr) {
        return std::nullopt;
    }
    libssh2_knownhost* entry = nullptr;
    const int mask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | key.knownHostType;
    std::optional<std::string> line;
    // An entry that does not fit makes the library's write fail, and then no line is returned.
    char text[16384];
    size_t length = 0;
    if (libssh2_knownhost_addc(hosts, host_entry_name(session).c_str(), nullptr, key.blob, key.length,
                               nullptr, 0, mask, &entry) == 0 &&
        libssh2_knownhost_writeline(hosts, entry, text, sizeof text, &length,
                                    LIBSSH2_KNOWNHOST_FILE_OPENSSH) == 0) {
        line = std::string(text, length);
        // replace_file ends each line itself; a newline left here would put an empty line into the
        // file.
        while (!line->empty() && line->back() == '\n') {
            line->pop_back();
        }
    }
    libssh2_knownhost_free(hosts);
    return line;
}

// A new file beside the old one, renamed over it: a failure leaves the old file whole.
bool replace_file(const std::string& path, const std::vector<std::string>& lines) {
    struct stat old {};
    // The new file takes over the old one's permission bits, or 0644 when there was none. They are
    // set by chmod below, since fopen's own depend on the umask.
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const std::string temporary = path + ".new";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    bool written = true;
    for (const auto& line : lines) {
        // After a failed write the remaining lines are skipped.
        written = written && std::fprintf(out, "%s\n", line.c_str()) >= 0;
    }
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    written = std::fflush(out) == 0 && fsync(fileno(out)) == 0 && written;
    // fclose stands first in the condition so that the stream is closed even after an earlier
    // failure.
    written = std::fclose(out) == 0 && written;
    if (!written || chmod(temporary.c_str(), mode) != 0 ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// A return of 0 means only that the check was made; the verdict is in result->status. The file is
// read anew on each call.
int SSHCheckKnownHost(HSSH session, SSHKNOWNHOST* result) {
    if (session == nullptr || result == nullptr) {
        return fail(WSAEFAULT);
    }
    const auto key = server_key(*session);
    if (!key) {
        return session_fail(*session, WSAENOTCONN, "The server's key is not known yet");
    }
    result->status = SSHKNOWN::unknown;
    result->oldFingerprint[0] = '\0';
    // A match on any line ends the search and wins over a mismatch seen earlier, which is why the
    // old fingerprint is cleared again. Without a match, the first mismatch sets the status and
    // the fingerprint, and later ones change neither.
    for (const auto& line : read_lines(known_hosts_path())) {
        const LineJudgement judgement = judge_line(*session, line, *key);
        if (judgement.check == LIBSSH2_KNOWNHOST_CHECK_MATCH) {
            result->status = SSHKNOWN::known;
            result->oldFingerprint[0] = '\0';
            return 0;
        }
        if (judgement.check == LIBSSH2_KNOWNHOST_CHECK_MISMATCH && result->status == SSHKNOWN::unknown) {
            result->status = SSHKNOWN::changed;
            std::snprintf(result->oldFingerprint, sizeof result->oldFingerprint, "%s",
                          judgement.oldFingerprint.c_str());
        }
    }
    return 0;
}

// Replaces the server's contradicting lines with its present key. Other lines, comments and
// unreadable ones included, keep their text and order, and the new line goes last.
int SSHAddKnownHost(HSSH session) {
    if (session == nullptr) {
        return fail(WSAEFAULT);
    }
    const auto key = server_key(*session);
    // The new line is made before the file is touched, so a session without a usable key leaves
    // everything as it was.
    const auto line = key ? new_line(*session, *key) : std::nullopt;
    if (!line) {
        return session_fail(*session, WSAENOTCONN, "The server's key is not known yet");
    }
    std::vector<std::string> kept;
    for (const auto& old : read_lines(known_hosts_path())) {
        if (judge_line(*session, old, *key).check != LIBSSH2_KNOWNHOST_CHECK_MISMATCH) {
            kept.push_back(old);
        }
    }
    kept.push_back(*line);
    // The result is not looked at because the folder usually exists; if it could not be made,
    // opening the new file in replace_file fails and is reported.
    mkdir(ssh_folder().c_str(), 0700);
    if (!replace_file(known_hosts_path(), kept)) {
        return session_fail(*session, WSAEACCES,
                            "Cannot write " + known_hosts_path() + ": " + std::strerror(errno));
    }
    return 0;
}

// Only names the folder, which need not exist.
std::string SSHUserFolder() {
    return ssh_folder();
}

// Taken from the passwd entry of the real user id, not from $USER; empty when there is no entry.
std::string SSHLocalUserName() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

// An empty folder brings back the normal lookup in home_folder.
void ssh_set_test_home(const std::string& folder) {
    testHome = folder;
}

// SSH sessions and SFTP over the platform's sockets, for sftp:// transfers.
//
// A session runs on a connected socket of the Winsock layer and moves its bytes through recv and
// send of that socket, so the socket's own notifications drive it: the caller selects FD_READ,
// FD_WRITE and FD_CLOSE with WSAAsyncSelect and, whenever one comes, repeats the call that was
// waiting. No call ever blocks. A call that cannot finish now fails with WSAEWOULDBLOCK, and one of
// those notifications follows once it can go on; it is then repeated with the same arguments (the
// session remembers how far it got). A call that succeeded may leave more waiting in the session
// without the socket showing it: keep calling until WSAEWOULDBLOCK before waiting. One call of a
// session waits at a time: repeat it until it no longer waits before making another.
//
// Failures are SOCKET_ERROR with their code for WSAGetLastError, and SSHGetFailure says why in
// the user's words. A lost connection is WSAECONNRESET from whichever call notices it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/winsock/winsock.h"

struct SSHSESSION;
using HSSH = SSHSESSION*;
struct SFTPFILE;
using HSFTPFILE = SFTPFILE*;

constexpr int WSAESSHHANDSHAKE = 12101;  // the key exchange failed
constexpr int WSAESSHLOGIN = 12102;      // the server refused the login
constexpr int WSAESSHKEYFILE = 12103;    // the key file cannot be read, or its passphrase is wrong
constexpr int WSAESSHAGENT = 12104;      // no agent to ask, or it holds no key
constexpr int WSAESSHPROTOCOL = 12105;   // the session broke in any other way
constexpr int WSAESFTPNOSUCHFILE = 12110;
constexpr int WSAESFTPPERMISSION = 12111;
constexpr int WSAESFTPDISKFULL = 12112;
constexpr int WSAESFTPFAILURE = 12113;  // any other refusal of the server

// A session for the server `hostName` (as the user wrote it; an IPv6 address without brackets) on
// `port`, which name the server in the known hosts file. Nothing is sent yet. Null with WSAENOTSOCK or
// WSAENOTCONN for a socket that cannot carry one.
HSSH SSHOpenSession(SOCKET s, const char* hostName, int port);
// Ends the session at once, without waiting for the server: what cannot be sent now is dropped.
// Its files go with it. The socket stays open; the caller closes it.
void SSHCloseSession(HSSH session);

// The key exchange; afterwards the server's host key is known.
int SSHHandshake(HSSH session);

constexpr int MAXKEYTYPE = 32;
constexpr int MAXFINGERPRINT = 64;  // "SHA256:" and 43 characters of base64, with room to spare

struct SSHHOSTKEY {
    char type[MAXKEYTYPE];             // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa" ...
    char fingerprint[MAXFINGERPRINT];  // "SHA256:" and the base64 of its hash, without padding
};
int SSHGetHostKey(HSSH session, SSHHOSTKEY* key);

// What the known hosts file says of the server's key: lines for "host" on port 22 and
// "[host]:port" on any other, hashed or not, and only those for the key's type.
enum class SSHKNOWN { known, unknown, changed };
struct SSHKNOWNHOST {
    SSHKNOWN status;
    char oldFingerprint[MAXFINGERPRINT];  // for changed: the fingerprint the file holds
};
// ~/.ssh/known_hosts of the user's passwd entry (or of the folder set for tests). A missing file
// knows no host.
int SSHCheckKnownHost(HSSH session, SSHKNOWNHOST* result);
// Trusts the server's key from now on: the file (and ~/.ssh) is made if missing, lines that give
// this host another key of the same type are dropped, and the new line is added, its name in plain
// text. The file is rewritten beside itself and renamed over the old one.
int SSHAddKnownHost(HSSH session);

// The login methods the server offers `user`, comma-separated ("publickey,password"). The first
// call of the session asks the server; later calls answer from what it said.
int SSHGetLoginMethods(HSSH session, const char* user, char* text, int length);
// Logins, each tried when the caller chooses to: by a key of the agent at $SSH_AUTH_SOCK (each one
// it holds, in turn; the agent's local socket answers at once and is not waited on with
// notifications), by a private key file with its passphrase (null or "" for none), by password.
// 0 once the server has accepted; WSAESSHLOGIN when it refused, and SSHGetFailure then lists what
// it offers.
int SSHLoginWithAgent(HSSH session, const char* user);
int SSHLoginWithKeyFile(HSSH session, const char* user, const char* keyFile, const char* passphrase);
int SSHLoginWithPassword(HSSH session, const char* user, const char* password);

// Why the last failed call of the session failed, as the user is shown it; the length written, 0
// when nothing failed. An SFTP refusal gives the text of its status ("No such file", "Permission
// denied", "Failure" ...), since the library keeps the server's own words to itself.
int SSHGetFailure(HSSH session, char* text, int length);

// SFTP, once logged in. Paths are the server's, absolute or relative to the login's home folder.
constexpr UINT SFTP_READ = 0;            // from `offset` on
constexpr UINT SFTP_WRITE_TRUNCATE = 1;  // made if missing, emptied otherwise
constexpr UINT SFTP_WRITE_AT = 2;        // made if missing, written from `offset` on, nothing cut
int SFTPOpen(HSSH session, const char* path, UINT mode, int64_t offset, HSFTPFILE* file);
// Bytes read into `buffer`, 0 at the end of the file. Reads run ahead of the caller, as many as fit
// in `length` at once in 30000-byte requests: a buffer of a megabyte or two keeps the line full.
int SFTPRead(HSFTPFILE file, char* buffer, int length);
// How many of the bytes the server has taken; the rest must open the next call's buffer, which
// the session has sent already in part. Writes go out in pipelined requests like reads.
int SFTPWrite(HSFTPFILE file, const char* buffer, int length);
// Closes the file on the server (for a written file, the server's last word on it) and frees the
// handle, whatever the answer; only WSAEWOULDBLOCK keeps it.
int SFTPClose(HSFTPFILE file);

enum class SFTPTYPE { file, folder, other };
struct SFTPATTRIBUTES {
    int64_t size;
    int64_t modified;  // seconds since 1970, UTC
    SFTPTYPE type;
};
int SFTPStat(HSSH session, const char* path, SFTPATTRIBUTES* attributes);
int SFTPMakeFolder(HSSH session, const char* path);
// The server's absolute form of `path` ("." is the home folder, for a leading "/~/"); the length
// written, or WSAEFAULT when it does not fit in `length` with its NUL.
int SFTPRealPath(HSSH session, const char* path, char* text, int length);

// ~/.ssh of the user's passwd entry, where the key files and known_hosts are ($QUORBEL_SSH_HOME in
// place of the home folder when set, for the tests' runs of the binary).
std::string SSHUserFolder();

// The login name of the process by its passwd entry, as OpenSSH takes for a login without a user
// name; "" when the entry is missing.
std::string SSHLocalUserName();

// For tests: the folder that stands for the user's home when ~/.ssh is looked for; "" for the
// passwd entry again.
void ssh_set_test_home(const std::string& folder);

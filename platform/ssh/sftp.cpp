// SFTP files and paths of a logged-in session.
#include <algorithm>
#include <cstring>

#include "platform/ssh/ssh_session.h"

namespace {

unsigned text_length(const char* text) {
    return static_cast<unsigned>(std::strlen(text));
}

// SFTPOpen turns away modes above SFTP_WRITE_AT before calling this, so the default branch stands
// for SFTP_WRITE_AT alone. It leaves out the truncate flag, which keeps the bytes already in the
// file.
unsigned long open_flags(UINT mode) {
    switch (mode) {
        case SFTP_READ:
            return LIBSSH2_FXF_READ;
        case SFTP_WRITE_TRUNCATE:
            return LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC;
        default:
            return LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT;
    }
}

// 0 to go on with a call on `path`, or SOCKET_ERROR.
int begin_path_call(SSHSESSION* session, const char* path) {
    if (session == nullptr || path == nullptr) {
        return fail(WSAEFAULT);
    }
    // The first path call of a session starts the SFTP subsystem here, which may itself fail with
    // WSAEWOULDBLOCK. The caller then repeats the whole call, and once the subsystem is up this
    // costs only a pointer check.
    return ensure_sftp(*session) == 0 ? 0 : SOCKET_ERROR;
}

bool usable(const SFTPFILE* file) {
    return file != nullptr && file->session != nullptr && file->handle != nullptr;
}

// The server may leave the permissions out, and the type bits are then meaningless, hence `other`.
// Otherwise the mask keeps the type alone: octal 0100644 becomes 0100000, a file, and 040755
// becomes 040000, a folder.
SFTPTYPE type_of(const LIBSSH2_SFTP_ATTRIBUTES& attributes) {
    if (!(attributes.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS)) {
        return SFTPTYPE::other;
    }
    switch (attributes.permissions & LIBSSH2_SFTP_S_IFMT) {
        case LIBSSH2_SFTP_S_IFREG:
            return SFTPTYPE::file;
        case LIBSSH2_SFTP_S_IFDIR:
            return SFTPTYPE::folder;
        default:
            return SFTPTYPE::other;
    }
}

}  // namespace

int SFTPOpen(HSSH session, const char* path, UINT mode, int64_t offset, HSFTPFILE* file) {
    if (file == nullptr || mode > SFTP_WRITE_AT || offset < 0) {
        return fail(file == nullptr ? WSAEFAULT : WSAEINVAL);
    }
    if (begin_path_call(session, path) != 0) {
        return SOCKET_ERROR;
    }
    LIBSSH2_SFTP_HANDLE* handle = nullptr;
    // The library gives a pointer, while run_step needs a number to tell waiting from failing, so
    // a null handle is replaced by the session's last error. On a repeat, the library goes on with
    // the open it had begun.
    const int result = run_step(*session, [&] {
        handle = libssh2_sftp_open_ex(session->sftp, path, text_length(path), open_flags(mode), 0644,
                                      LIBSSH2_SFTP_OPENFILE);
        return handle != nullptr ? 0 : last_step_error(*session);
    });
    if (step_result(*session, result) != 0) {
        return SOCKET_ERROR;
    }
    // The seek sends nothing: SFTP requests carry their own offset, and this sets where the first
    // read or write starts.
    libssh2_sftp_seek64(handle, static_cast<libssh2_uint64_t>(offset));
    *file = new SFTPFILE{session, handle};
    // The session lists its open files so that SSHCloseSession can close and free those the caller
    // left open.
    session->files.push_back(*file);
    return 0;
}

int SFTPRead(HSFTPFILE file, char* buffer, int length) {
    if (!usable(file) || buffer == nullptr || length < 0) {
        return fail(WSAEFAULT);
    }
    const int result = run_step(*file->session, [&] {
        // The count fits in an int because `length` is one. End of file is 0, which step_result
        // passes on as a success.
        return static_cast<int>(libssh2_sftp_read(file->handle, buffer, static_cast<size_t>(length)));
    });
    return step_result(*file->session, result);
}

int SFTPWrite(HSFTPFILE file, const char* buffer, int length) {
    if (!usable(file) || buffer == nullptr || length < 0) {
        return fail(WSAEFAULT);
    }
    const int result = run_step(*file->session, [&] {
        // A short count is returned as it is; nothing here loops to send the remainder.
        return static_cast<int>(libssh2_sftp_write(file->handle, buffer, static_cast<size_t>(length)));
    });
    return step_result(*file->session, result);
}

int SFTPClose(HSFTPFILE file) {
    if (!usable(file)) {
        return fail(WSAEFAULT);
    }
    // Taken before the file is deleted, since step_result still needs the session afterwards.
    SSHSESSION& session = *file->session;
    const int result = run_step(session, [&] { return libssh2_sftp_close_handle(file->handle); });
    // While the close waits, the file stays allocated and listed, so the caller can repeat the
    // call with the same handle.
    if (result == LIBSSH2_ERROR_EAGAIN) {
        return step_result(session, result);
    }
    // Must go along with the delete: an entry left in the list would be closed and deleted again
    // by SSHCloseSession.
    std::erase(session.files, file);
    delete file;
    return step_result(session, result);
}

int SFTPStat(HSSH session, const char* path, SFTPATTRIBUTES* attributes) {
    if (attributes == nullptr) {
        return fail(WSAEFAULT);
    }
    if (begin_path_call(session, path) != 0) {
        return SOCKET_ERROR;
    }
    LIBSSH2_SFTP_ATTRIBUTES found{};
    const int result = run_step(*session, [&] {
        // This kind of stat follows symbolic links, so a link to a folder is reported as a folder.
        return libssh2_sftp_stat_ex(session->sftp, path, text_length(path), LIBSSH2_SFTP_STAT, &found);
    });
    if (step_result(*session, result) != 0) {
        return SOCKET_ERROR;
    }
    // The flags say which fields the server filled in. A missing size becomes -1, to differ from
    // an empty file, and a missing time becomes 0.
    attributes->size = found.flags & LIBSSH2_SFTP_ATTR_SIZE ? static_cast<int64_t>(found.filesize) : -1;
    attributes->modified = found.flags & LIBSSH2_SFTP_ATTR_ACMODTIME ? static_cast<int64_t>(found.mtime) : 0;
    attributes->type = type_of(found);
    return 0;
}

int SFTPMakeFolder(HSSH session, const char* path) {
    if (begin_path_call(session, path) != 0) {
        return SOCKET_ERROR;
    }
    const int result = run_step(
        *session, [&] { return libssh2_sftp_mkdir_ex(session->sftp, path, text_length(path), 0755); });
    return step_result(*session, result);
}

int SFTPRealPath(HSSH session, const char* path, char* text, int length) {
    if (text == nullptr || length <= 0) {
        return fail(WSAEFAULT);
    }
    if (begin_path_call(session, path) != 0) {
        return SOCKET_ERROR;
    }
    const int result = run_step(*session, [&] {
        // One byte is held back for the NUL: with a `length` of 256 the library may use 255, so
        // the index written at the end is at most 255.
        return libssh2_sftp_symlink_ex(session->sftp, path, text_length(path), text,
                                       static_cast<unsigned>(length - 1), LIBSSH2_SFTP_REALPATH);
    });
    // Caught before step_result, which would report it as WSAESSHPROTOCOL.
    if (result == LIBSSH2_ERROR_BUFFER_TOO_SMALL) {
        return fail(WSAEFAULT);
    }
    // A success is the length of the path and not 0, so only negative values are failures here.
    if (step_result(*session, result) < 0) {
        return SOCKET_ERROR;
    }
    text[result] = '\0';
    return result;
}

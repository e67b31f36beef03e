#include "net/transfer_file.h"

#include "platform/kernel/kernel.h"

namespace {

void close_held(HeldFile& held) {
    if (held.handle != HFILE_ERROR) {
        _lclose(held.handle);
    }
    held = HeldFile{};
}

// The held file for `path`, opened as asked and positioned; false when that cannot be had.
bool hold(HeldFile& held, const std::string& path, bool writing, int64_t position) {
    if (held.handle != HFILE_ERROR && (held.path != path || held.writing != writing)) {
        close_held(held);
    }
    if (held.handle == HFILE_ERROR) {
        held.handle = _lopen(path.c_str(), writing ? OF_WRITE : OF_READ);
        if (held.handle == HFILE_ERROR) {
            return false;
        }
        held.path = path;
        held.writing = writing;
        held.position = 0;
    }
    if (held.position != position) {
        if (_llseek64(held.handle, position, FILE_BEGIN) != position) {
            return false;
        }
        held.position = position;
    }
    return true;
}

}  // namespace

bool CreateTransferFile(Transfer& transfer, const std::string& path) {
    HeldFile& held = transfer.file;
    close_held(held);
    // ext4 flushes a file at its close when it was emptied and written in one opening: milliseconds
    // per entry. A file that had bytes is emptied in an opening of its own; a new one is held at once.
    if (FileLength64(path.c_str()) > 0) {
        const HFILE emptied = _lcreat(path.c_str(), 0);
        return emptied != HFILE_ERROR && _lclose(emptied) == 0 && hold(held, path, true, 0);
    }
    held.handle = _lcreat(path.c_str(), 0);
    if (held.handle == HFILE_ERROR) {
        return false;
    }
    held.path = path;
    held.writing = true;
    return true;
}

bool WriteTransferFile(Transfer& transfer, const std::string& path, int64_t position, const void* bytes,
                       long count) {
    HeldFile& held = transfer.file;
    if (!hold(held, path, true, position)) {
        return false;
    }
    const long written = _hwrite(held.handle, bytes, count);
    if (written > 0) {
        held.position += written;
    }
    return written == count;
}

long ReadTransferFile(Transfer& transfer, const std::string& path, int64_t position, void* bytes,
                      long count) {
    HeldFile& held = transfer.file;
    if (!hold(held, path, false, position)) {
        return held.handle == HFILE_ERROR ? TRANSFER_FILE_UNOPENED : TRANSFER_FILE_UNREAD;
    }
    const long got = _hread(held.handle, bytes, count);
    if (got < 0) {
        return TRANSFER_FILE_UNREAD;
    }
    held.position += got;
    return got;
}

void CloseTransferFile(Transfer& transfer) {
    close_held(transfer.file);
}

// The local file of a transfer, kept open from its first block to the end of the
// transfer: opening, seeking and closing it for every block cost more than moving the bytes. The
// bytes go to the file as they arrive, so a crash leaves everything received on disk.
#pragma once

#include <cstdint>
#include <string>

#include "entry/transfer.h"
#include "platform/types.h"

// Creates `path` empty and holds it open for the writes that follow; false when it cannot.
bool CreateTransferFile(Transfer& transfer, const std::string& path);

// Writes `count` bytes at `position` of `path`, opened for writing (without truncating) on first use;
// false when it cannot be opened or does not take them all.
bool WriteTransferFile(Transfer& transfer, const std::string& path, int64_t position, const void* bytes,
                       long count);

// Reads up to `count` bytes at `position` of `path`, opened for reading on first use: the bytes read,
// 0 at the end of the file, TRANSFER_FILE_UNOPENED or TRANSFER_FILE_UNREAD.
constexpr long TRANSFER_FILE_UNOPENED = -1;
constexpr long TRANSFER_FILE_UNREAD = -2;
long ReadTransferFile(Transfer& transfer, const std::string& path, int64_t position, void* bytes, long count);

// Closes the file at the end of every transfer: done, failed or cancelled.
void CloseTransferFile(Transfer& transfer);

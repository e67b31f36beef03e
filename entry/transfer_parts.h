// The pieces of one transfer that the transport and protocol steps keep between their calls: the
// control connection's receive block, the lookup's target, the data pumps' buffer and positions, the
// held local file, the FTP reply being read and a login script's wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entry/match_window.h"
#include "entry/text_line_ends.h"
#include "platform/types.h"
#include "platform/winsock/extensions.h"

// The block the control connection is read through, handed out byte by byte by ReadControlBytes.
struct ControlReceiveBuffer {
    HGLOBAL block = nullptr;
    BYTE* bytes = nullptr;
    uint16_t size = 0;
    uint16_t readPosition = 0;
    uint16_t fillCount = 0;
    BYTE lastByte = 0;
};

// The host the control connection goes to: the server's or the proxy's.
struct LookupTarget {
    std::string host;
    bool numeric = false;
    NETADDRESS address{};  // when numeric
};

constexpr uint32_t DATA_BUFFER_SIZE = 256 * 1024;

// The HTTP response reader may leave the first body bytes here, with the fill count set, for the
// download pump to write first. The upload pump holds a block of the file here and sends from it,
// a partial send going on from the first byte not sent.
struct DataBuffer {
    BYTE bytes[DATA_BUFFER_SIZE];
    uint32_t fillCount = 0;
};

// Where the upload stands: the bytes of the file read, the bytes handed to the socket (more than
// those read when line ends grow on the wire), and how far the sending has come into the block
// that the data buffer holds (fillCount bytes).
struct UploadPosition {
    int64_t start = 0;  // where a resumed upload began
    int64_t read = 0;
    int64_t handed = 0;
    uint32_t sentOfBlock = 0;
};

// Text read from the file for an upload in ASCII type, in half of the data buffer's size since
// every byte may become two.
struct TextBlock {
    BYTE bytes[DATA_BUFFER_SIZE / 2];
};

// The pumps' state: large blocks live on the heap, away from the stacks of tests and steps.
struct PumpState {
    std::unique_ptr<DataBuffer> buffer = std::make_unique<DataBuffer>();
    std::unique_ptr<TextBlock> textBlock = std::make_unique<TextBlock>();
    UploadPosition upload;
    WireTextReader textReader;
    WireTextWriter textWriter;
    bool receivingText = false;
    // The SFTP steps' block, sized by them on first use.
    std::vector<char> sshBlock;
};

// The local file, kept open from its first block to the end of the transfer.
struct HeldFile {
    HFILE handle = HFILE_ERROR;
    std::string path;
    bool writing = false;
    int64_t position = 0;  // where the next read or write goes without a seek
};

// The FTP reply line read so far, kept between polls so that no byte is lost to the one who stops
// looking, and a final reply that a poll took early for the reader that comes next (code 0: none).
struct FtpReplyReading {
    std::string line;
    int pendingCode = 0;
    std::string pendingText;
};

// A login script: whether it runs (Cancel clears it, and the script stops at its next pause or
// wait), and the WAITSTRING in progress.
struct ScriptState {
    int16_t running = 0;
    HWND waitWindow = nullptr;
    bool waiting = false;
    bool timedOut = false;
    MatchWindow match;
};

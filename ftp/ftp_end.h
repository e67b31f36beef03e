// The FTP end of a transfer, for downloads and uploads alike: once the data connection has ended,
// the server's final reply on the control connection decides. 226 and 250 accept the data; any other
// reply fails the entry with the reply as its reason ("426 Connection closed; transfer aborted."),
// in place of how the data connection ended; no reply at all (the control connection gone or
// closed, a stall, a Cancel) fails it with "no final reply", also after every byte of a known size
// has moved: only the server can say that what it sent, or stored, is whole.
#pragma once

#include "entry/transfer.h"
#include "ftp/ftp_session.h"

// The rule above for one reply; a reply code below 0 stands for none.
bool AcceptsFinalReply(const FtpReply& reply);

// A download's data connection has ended: it is closed and the final reply judged. A failure left
// open when the file did not arrive whole.
StepResult EndFtpDownload(Transfer& transfer);

// An upload's data have all gone out: the data connection is ended (an FTP server stores the file
// only once it has read that connection to its end, and closing the control connection before the
// final reply may make it throw the tail away), the final reply judged, then the data connection
// closed; a resumed upload must also have left the server the local file's size. A failure left
// open when the server did not confirm the file.
StepResult EndFtpUpload(Transfer& transfer);

// The end of a transfer whose data connection broke off with `cut` as its reason: the server's
// final reply says more than how the data connection ended; without a reply the cut says more
// than "no final reply".
StepResult AfterDataCut(StepResult end, const std::string& cut);

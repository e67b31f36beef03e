// Whether an upload (FTP or SFTP) goes on where it stopped or replaces the server's file.
#pragma once

#include "entry/transfer.h"

// True when this entry's own last attempt broke off mid-file: its status in the send list carries
// the percentage it reached, more than 0 ("Lost_Connection_(040%)"). Only then is the server's file
// a start of the local one; any other file of that name is replaced.
bool UploadWasCutOff(const Transfer& transfer);

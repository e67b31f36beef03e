// MKD for the folders a file sent from a folder goes in (RemoteFoldersToMake). A refusal is no
// failure: the folder may be there already, and a folder that could not be made fails the STOR.
#pragma once

#include "entry/step_result.h"

struct Transfer;

// Goes on, or the cancel or lost connection that no reply stood for.
StepResult MakeFtpUploadFolders(Transfer& transfer);

// MKD for the folders a file sent from a folder goes in (RemoteFoldersToMake). A refusal is no
// failure: the folder may be there already, and a folder that could not be made fails the STOR.
#pragma once

struct Transfer;

// 0, or the failure of the control connection.
int MakeFtpUploadFolders(Transfer& transfer);

// The files the program keeps for itself. A download that would take one of their names gets a
// numbered name instead, so no server can write, resume or replace them.
#pragma once

#include <string_view>

#include "platform/kernel/kernel.h"

// In every download folder: which URL wrote which file.
constexpr const char* DOWNLOAD_INDEX_NAME = "urlindex.txt";
// In every download folder: the header of the last HTTP answer.
constexpr const char* HTTP_WORK_FILE_NAME = "Temp.txt";

enum class OwnFilePlace {
    programDirectory,     // only where the lists and logs are
    everyDownloadFolder,  // wherever a download may land
};

struct OwnFile {
    const char* name;
    OwnFilePlace place;
};

// One line for each file; a new one of the program's files is one more line here.
inline constexpr OwnFile OWN_FILES[] = {
    {"urlr.txt", OwnFilePlace::programDirectory},
    {"urls.txt", OwnFilePlace::programDirectory},
    // Beside each list during a run: its entries finished since it was last written.
    {"urlr.don", OwnFilePlace::programDirectory},
    {"urls.don", OwnFilePlace::programDirectory},
    {"logr.txt", OwnFilePlace::programDirectory},
    {"logs.txt", OwnFilePlace::programDirectory},
    {"url.txt", OwnFilePlace::programDirectory},
    {"pxftp.txt", OwnFilePlace::programDirectory},
    {"pxhttp.txt", OwnFilePlace::programDirectory},
    // The lock lives in the program directory, but nothing in a download folder may pose as it.
    {PROGRAM_DIRECTORY_LOCK_NAME, OwnFilePlace::everyDownloadFolder},
    {DOWNLOAD_INDEX_NAME, OwnFilePlace::everyDownloadFolder},
    {HTTP_WORK_FILE_NAME, OwnFilePlace::everyDownloadFolder},
};

// Whether `name` is one of the program's files in a download folder, which may be the program
// directory. Letter case does not count.
bool IsOwnFileName(std::string_view name, bool programFolder);

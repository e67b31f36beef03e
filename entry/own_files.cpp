#include "entry/own_files.h"

#include <algorithm>

#include "platform/kernel/letter_case.h"

bool IsOwnFileName(std::string_view name, bool programFolder) {
    return std::any_of(std::begin(OWN_FILES), std::end(OWN_FILES), [&](const OwnFile& own) {
        return (programFolder || own.place == OwnFilePlace::everyDownloadFolder) &&
               equal_ignoring_case(name, own.name);
    });
}

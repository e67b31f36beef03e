#include "entry/remote_folders.h"

namespace {

std::vector<std::string> parts_of(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find(separator, at), text.size());
        if (end > at) {
            parts.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return parts;
}

}  // namespace

std::vector<std::string> RemoteFoldersToMake(const std::string& localDirectory,
                                             const std::string& remotePath) {
    const size_t nameStart = remotePath.find_last_of('/');
    if (nameStart == std::string::npos) {
        return {};
    }
    std::vector<std::string> local = parts_of(localDirectory, '\\');
    // Where each remote folder ends in the path.
    std::vector<size_t> ends;
    std::vector<std::string> remote;
    for (size_t at = 0; at < nameStart;) {
        const size_t end = std::min(remotePath.find('/', at), nameStart);
        if (end > at) {
            remote.push_back(remotePath.substr(at, end - at));
            ends.push_back(end);
        }
        at = end + 1;
    }
    size_t matched = 0;
    while (matched < remote.size() && matched < local.size() &&
           remote[remote.size() - 1 - matched] == local[local.size() - 1 - matched]) {
        ++matched;
    }
    std::vector<std::string> folders;
    for (size_t i = remote.size() - matched; i < remote.size(); ++i) {
        folders.push_back(remotePath.substr(0, ends[i]));
    }
    return folders;
}

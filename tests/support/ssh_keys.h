// What the tests know of an SSH key file, as OpenSSH's own tools show it.
#pragma once

#include <cstdio>
#include <string>

#include "tests/support/temp_folder.h"

// "ssh-ed25519 AAAA..." of a .pub file, without its comment.
inline std::string public_key(const std::string& publicKeyFile) {
    const std::string line = read_file(publicKeyFile);
    return line.substr(0, line.find(' ', line.find(' ') + 1));
}

// The "SHA256:..." that ssh-keygen prints for a key file ("256 SHA256:... comment (ED25519)").
inline std::string keygen_fingerprint(const std::string& publicKeyFile) {
    std::string output;
    if (std::FILE* pipe = ::popen(("ssh-keygen -l -E sha256 -f '" + publicKeyFile + "'").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    const size_t start = output.find("SHA256:");
    return start == std::string::npos ? "" : output.substr(start, output.find(' ', start) - start);
}

// Starting a program from a command format, the way the script editor is started.
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

namespace {

constexpr UINT STARTED = 33;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Blanks end a word except inside double quotes, which join and are dropped.
std::vector<std::string> split_words(const std::string& format) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : format) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (is_blank(c) && !quoted) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

// A relative name starts with "./" so that a program never takes it for an option.
std::string native_argument(const char* file) {
    std::string path = dos_to_native(file ? file : "");
    if (path.empty() || path.front() == '/') {
        return path;
    }
    return "./" + path;
}

bool put_file_into(std::string& word, const std::string& file) {
    bool placed = false;
    for (size_t at = word.find("%s"); at != std::string::npos; at = word.find("%s", at + file.size())) {
        word.replace(at, 2, file);
        placed = true;
    }
    return placed;
}

}  // namespace

UINT WinExec(const char* commandFormat, const char* file, UINT) {
    std::vector<std::string> argv = split_words(commandFormat ? commandFormat : "");
    if (argv.empty()) {
        return WINEXEC_NOT_STARTED;
    }
    const std::string argument = native_argument(file);
    bool placed = false;
    for (std::string& word : argv) {
        placed = put_file_into(word, argument) || placed;
    }
    if (!placed && !argument.empty()) {
        argv.push_back(argument);
    }
    return backend().launch_program(argv) ? STARTED : WINEXEC_NOT_STARTED;
}

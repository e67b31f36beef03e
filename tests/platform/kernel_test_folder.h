// A temporary folder for the kernel tests, removed with everything in it at the end of the test.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

// Gives a kernel test a private directory and plain helpers to prepare and inspect the files in
// it. The object owns the directory: construction creates it, path(name) builds native names below
// it, and destruction deletes the tree, so copying is barred lest two objects delete the same one.
// The free functions go through the C++ library and stat.
class KernelTestFolder {
  public:
    KernelTestFolder() {
        // mkdtemp overwrites the six X in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/quorbel-kernel-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
    }
    ~KernelTestFolder() {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    KernelTestFolder(const KernelTestFolder&) = delete;
    KernelTestFolder& operator=(const KernelTestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string read_native_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_native_file(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type: a regular
// file's 0100644 gives 0644. A failed stat gives 0xFFFF, which no masked mode can equal.
inline unsigned permissions_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0xFFFFu;
}

// Lists direct entries only. The set makes the result independent of the order in which the
// directory yields them.
inline std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// What `cmake --install` and the Debian package put on a machine: the program, a desktop entry the
// desktop accepts, the icons, the manual page and the help, checked in a temporary tree.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/gui/gui_session.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the real install and packaging commands through the shell into temporary folders and
// compares what they leave with one expected list of files. run() gives back a command's exit
// status and its text, which the checks print when they fail. expected_tree() builds the list, and
// files_below() reads the actual tree in the same relative form, so the two sets compare directly.
// The package test reuses that list with "usr/" in front. Each test is skipped when its tools are
// missing, and stops if the install, packing or unpacking step fails, because later checks read
// its result.
struct Output {
    int status;
    std::string text;
};

Output run(const std::string& command) {
    // The redirection is added at the end, so in a list joined by && it covers the last command
    // only.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string text;
    char buffer[512];
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again.
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        text += buffer;
    }
    const int status = pipe ? pclose(pipe) : -1;
    // The status from pclose is encoded: an exit code of 1 arrives as 256 and is unpacked to 1. A
    // command ended by a signal, or a pipe that never opened, gives -1, so it cannot pass for
    // success.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

std::string build_dir() {
    // cmake --install and cpack need the build folder, taken here as the one that holds the
    // program.
    return fs::path(QUORBEL_BINARY).parent_path().string();
}

// Every file below `root`, as paths relative to it.
std::set<std::string> files_below(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Directories are left out, so an empty one in the tree goes unnoticed.
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), root).string());
        }
    }
    return files;
}

// Width and height from a PNG's IHDR chunk; {0, 0} for anything that is no PNG.
std::pair<int, int> png_size(const std::string& path) {
    const std::string data = read_file(path);
    // 24 bytes cover all that is read below: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        data.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto word = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 4; ++i) {
            // PNG numbers have their highest byte first: 00 00 00 30 in hex gives 48. The cast
            // keeps bytes from 0x80 up from counting as negative where char is signed.
            value = value * 256 + static_cast<unsigned char>(data[i]);
        }
        return value;
    };
    return {word(16), word(20)};
}

// The files an install puts below its prefix.
std::set<std::string> expected_tree() {
    std::set<std::string> files{"bin/quorbel", "share/applications/quorbel.desktop",
                                "share/man/man1/quorbel.1.gz"};
    for (const char* size : {"16x16", "32x32", "48x48"}) {
        files.insert(std::string("share/icons/hicolor/") + size + "/apps/quorbel.png");
    }
    // Help pages are taken from the source tree, so a new page is expected without a change here.
    for (const std::string& page : files_below(fs::path(QUORBEL_SOURCE_DIR) / "help")) {
        files.insert("share/quorbel/help/" + page);
    }
    return files;
}

TEST(InstallTreeTest, holds_the_program_its_desktop_entry_icons_manual_and_help) {
    if (!programs_installed({"desktop-file-validate", "man"})) {
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) or man is not installed";
    }
    TempFolder prefix;
    const Output install = run("cmake --install '" + build_dir() + "' --prefix '" + prefix.path() + "'");
    ASSERT_EQ(install.status, 0) << install.text;

    // Comparing whole sets catches a file too many as well as one missing.
    EXPECT_EQ(files_below(prefix.path()), expected_tree());
    EXPECT_EQ(run("'" + prefix.path("bin/quorbel") + "' --help").status, 0);

    const std::string entry = prefix.path("share/applications/quorbel.desktop");
    const Output valid = run("desktop-file-validate '" + entry + "'");
    EXPECT_EQ(valid.status, 0) << valid.text;
    // The validator can exit with 0 and still print warnings, so its text must be empty too.
    EXPECT_EQ(valid.text, "") << "warnings or hints";
    const std::string entryText = read_file(entry);
    // The line breaks on both sides make this match the whole line, not part of a longer one.
    EXPECT_NE(entryText.find("\nExec=quorbel %U\n"), std::string::npos) << entryText;
    EXPECT_NE(entryText.find("\nIcon=quorbel\n"), std::string::npos) << entryText;

    for (int size : {16, 32, 48}) {
        const std::string icon = prefix.path("share/icons/hicolor/" + std::to_string(size) + "x" +
                                             std::to_string(size) + "/apps/quorbel.png");
        EXPECT_EQ(png_size(icon), std::make_pair(size, size)) << icon;
    }

    // man renders it, with the sections a user looks for.
    const Output manual = run("MANWIDTH=80 man -l '" + prefix.path("share/man/man1/quorbel.1.gz") + "'");
    EXPECT_EQ(manual.status, 0) << manual.text;
    for (const char* section : {"SYNOPSIS", "COMMANDS", "EXIT STATUS", "FILES", "SETTINGS", "INSTALLDIR"}) {
        EXPECT_NE(manual.text.find(section), std::string::npos) << section;
    }

    // The help the program finds beside its bin/ is the source tree's, page for page.
    const fs::path installedHelp = prefix.path("share/quorbel/help");
    const fs::path sourceHelp = fs::path(QUORBEL_SOURCE_DIR) / "help";
    for (const std::string& page : files_below(sourceHelp)) {
        EXPECT_EQ(read_file(installedHelp / page), read_file(sourceHelp / page)) << page;
    }
}

TEST(DebianPackageTest, holds_the_install_tree_declares_its_libraries_and_runs_from_an_extracted_copy) {
    if (!programs_installed({"cpack", "dpkg-deb", "dpkg-shlibdeps"})) {
        GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps (dpkg-dev) is not installed";
    }
    TempFolder work;
    // cpack reads its configuration from the current folder, hence the cd; -B sends its output to
    // the temporary one.
    const Output pack = run("cd '" + build_dir() + "' && cpack -G DEB -B '" + work.path() + "'");
    ASSERT_EQ(pack.status, 0) << pack.text;
    std::string deb;
    // Only the top level is searched, and with several packages the last one met would be used.
    for (const auto& entry : fs::directory_iterator(work.path())) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path().string();
        }
    }
    ASSERT_FALSE(deb.empty()) << pack.text;
    // regex_match must cover the whole name, so a version without exactly three numbers or another
    // architecture fails.
    EXPECT_TRUE(std::regex_match(fs::path(deb).filename().string(),
                                 std::regex(R"(quorbel_\d+\.\d+\.\d+_amd64\.deb)")))
        << deb;

    const Output depends = run("dpkg-deb -f '" + deb + "' Depends");
    // These are substring searches, so a package name with a suffix, such as libssl3t64, passes
    // too.
    EXPECT_NE(depends.text.find("libfltk1.3"), std::string::npos) << depends.text;
    EXPECT_NE(depends.text.find("libssl3"), std::string::npos) << depends.text;

    // Unpacked, never installed: the package's tree is the install tree under /usr.
    const std::string root = work.path("root");
    const Output extract = run("dpkg-deb -x '" + deb + "' '" + root + "'");
    ASSERT_EQ(extract.status, 0) << extract.text;
    std::set<std::string> underUsr;
    for (const std::string& file : expected_tree()) {
        underUsr.insert("usr/" + file);
    }
    EXPECT_EQ(files_below(root), underUsr);

    const Output help = run("'" + root + "/usr/bin/quorbel' --help");
    EXPECT_EQ(help.status, 0) << help.text;
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // usage line.
    EXPECT_EQ(help.text.rfind("Usage: quorbel", 0), 0u) << help.text;
}

}  // namespace

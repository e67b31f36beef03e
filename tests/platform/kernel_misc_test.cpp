/*
 * Tests kernel services around the file calls: name conversion, the current directory, global
 * memory, clocks, character sets and modules. Much of this state belongs to the whole process,
 * such as the working directory, the clock, the live memory blocks and the module table. The
 * fixtures therefore put it back, or check that it is back, in TearDown, so the tests do not
 * depend on their order. Handles for memory and modules are not reused after release, which lets
 * the tests show that a stale handle finds nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel_test_folder.h"

namespace {

TEST(KernelPaths, dos_names_map_to_native_paths) {
    struct Case {
        const char* dos;
        const char* native;
    };
    // The drive letter is dropped and both kinds of slash become '/', with a run of them reduced
    // to one. A trailing slash stays. Only a letter counts as a drive, so "1:" remains part of the
    // name.
    const Case cases[] = {
        {"C:\\DATA\\URLR.TXT", "/DATA/URLR.TXT"},
        {"C:", "/"},
        {"C:\\", "/"},
        {"d:\\Temp.txt", "/Temp.txt"},  // every drive is the one root
        {"C:\\\\home\\\\\\ann\\", "/home/ann/"},
        {"C:/home/ann", "/home/ann"},
        {"C:urlr.txt", "urlr.txt"},  // drive-relative: the current directory
        {"/home/ann/q", "/home/ann/q"},
        {"//home//ann", "/home/ann"},
        {"/home/ann/q\\urlr.txt", "/home/ann/q/urlr.txt"},
        {"urlr.txt", "urlr.txt"},
        {"sub\\urlr.txt", "sub/urlr.txt"},
        {"1:\\x", "1:/x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos_to_native(c.dos), c.native) << c.dos;
    }
}

TEST(KernelPaths, native_paths_map_to_dos_names) {
    struct Case {
        const char* native;
        const char* dos;
    };
    // The root becomes "C:" without a backslash, and a trailing slash is dropped, so a caller can
    // append a backslash and a file name in every absolute case. Relative names get no drive.
    const Case cases[] = {
        {"/home/ann", "C:\\home\\ann"},    {"/", "C:"},
        {"//home//ann/", "C:\\home\\ann"}, {"sub/urlr.txt", "sub\\urlr.txt"},
        {"urlr.txt", "urlr.txt"},          {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(native_to_dos(c.native), c.dos) << c.native;
    }
}

// The program directory as start-up builds it from the current drive and directory.
std::string program_directory() {
    // Drives count from 1, so drive 3 gives 'A' + 3 - 1, which is 'C'.
    std::string directory = std::string(1, static_cast<char>('A' + GetCurrentDrive() - 1)) + ":";
    std::string below = GetCurrentDirectoryOfDefaultDrive();
    // In the root the second part is empty, and leaving out the backslash gives "C:" instead of
    // "C:\\".
    return below.empty() ? directory : directory + "\\" + below;
}

class KernelCurrentDirectory : public ::testing::Test {
  protected:
    KernelTestFolder folder;
    // Taken when the fixture is constructed, before a test can change the directory.
    std::string saved = std::filesystem::current_path().string();

    // TearDown runs before the members are destroyed, so the process has left the test folder by
    // the time its object goes away.
    void TearDown() override { std::filesystem::current_path(saved); }
};

TEST_F(KernelCurrentDirectory, program_directory_is_the_working_directory_on_drive_c) {
    std::filesystem::create_directories(folder.path("home/ann/q"));
    // The system reports the working directory with links resolved, so the expected path must be
    // resolved too, or a linked temporary folder would not match.
    std::string real = std::filesystem::canonical(folder.path("home/ann/q")).string();
    ASSERT_EQ(::chdir(real.c_str()), 0);
    EXPECT_EQ(GetCurrentDrive(), 3);
    EXPECT_EQ(program_directory(), native_to_dos(real));
    EXPECT_EQ(dos_to_native(program_directory() + "\\urlr.txt"), real + "/urlr.txt");
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(GetCurrentDirectoryOfDefaultDrive(), "");
    EXPECT_EQ(program_directory(), "C:");
    EXPECT_EQ(dos_to_native(program_directory() + "\\Quorbel.HLP"), "/Quorbel.HLP");
}

class KernelGlobalMemory : public ::testing::Test {
  protected:
    // The count is taken before the test body and compared afterwards, so each test has to free
    // every block it allocates.
    int blocksBefore = live_global_blocks();
    void TearDown() override { EXPECT_EQ(live_global_blocks(), blocksBefore); }
};

TEST_F(KernelGlobalMemory, zero_initialised_block_over_64k_is_usable_and_freed) {
    HGLOBAL block = GlobalAlloc(GHND, 70000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(live_global_blocks(), blocksBefore + 1);
    EXPECT_EQ(GlobalSize(block), 70000u);
    char* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 70000, '\0'), 70000);
    bytes[69999] = 'z';
    // Locks are counted, and this is the second one. The first unlock therefore returns TRUE with
    // one lock left, the next returns FALSE at zero, and a further one returns FALSE again.
    EXPECT_TRUE(GlobalLock(block) == bytes);  // a block never moves
    EXPECT_TRUE(GlobalUnlock(block));         // still locked once
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    // The last byte is still there after the block was fully unlocked, so unlocking does not
    // discard the contents.
    EXPECT_EQ(static_cast<char*>(GlobalLock(block))[69999], 'z');
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(KernelGlobalMemory, freed_and_unknown_handles_find_nothing) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_EQ(GlobalFree(block), nullptr);
    HGLOBAL unknown = handle_from_index<HGLOBAL>(123456789);
    for (HGLOBAL stale : {block, unknown}) {
        EXPECT_EQ(GlobalLock(stale), nullptr);
        EXPECT_FALSE(GlobalUnlock(stale));
        EXPECT_EQ(GlobalSize(stale), 0u);
        // GlobalFree returns null on success and the handle itself on failure, so getting the
        // stale handle back means that nothing was freed.
        EXPECT_EQ(GlobalFree(stale), stale);
    }
    HGLOBAL next = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_NE(next, block);
    GlobalFree(next);
}

TEST_F(KernelGlobalMemory, empty_block_locks_to_a_real_address) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, nullptr);
    // A null result from GlobalLock means failure, so an empty block needs an address even though
    // its size is 0.
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    GlobalUnlock(block);
    GlobalFree(block);
}

class KernelClock : public ::testing::Test {
  protected:
    void TearDown() override { clear_test_clock(); }
};

TEST_F(KernelClock, test_clock_replaces_ticks_and_local_time_but_not_the_monotonic_clock) {
    LocalTime noon{2026, 12, 24, 12, 0, 5};
    uint64_t before = monotonic_milliseconds();
    // The value lies 16 milliseconds before the 32-bit counter wraps to 0. Both tick calls must
    // take it from the test function, while the monotonic clock runs on.
    set_test_clock([] { return DWORD{0xFFFFFFF0u}; }, [noon] { return noon; });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    EXPECT_EQ(GetCurrentTime(), 0xFFFFFFF0u);
    LocalTime now = GetLocalTime();
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.second, 5);
    EXPECT_LT(monotonic_milliseconds() - before, 1000u);

    // The two halves of the test clock are independent: a null function leaves that half on the
    // real clock.
    set_test_clock(nullptr, [noon] { return noon; });  // real ticks, test time
    EXPECT_LT(static_cast<DWORD>(monotonic_milliseconds()) - GetTickCount(), 1000u);
    EXPECT_EQ(GetLocalTime().day, 24);
}

TEST_F(KernelClock, real_clock_counts_in_milliseconds_and_gives_a_plausible_local_time) {
    DWORD ticks = GetTickCount();
    // The tick count is taken first and the difference is cut to 32 bits, so the comparison also
    // holds after the tick counter has wrapped.
    EXPECT_LT(static_cast<DWORD>(monotonic_milliseconds() - ticks), 1000u);  // the low 32 bits
    LocalTime now = GetLocalTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute >= 0 && now.minute <= 59);
}

TEST(KernelCharacterSets, conversions_copy_latin1_text_also_in_place) {
    // The literal is split because a hex escape takes every hex digit that follows. In one piece,
    // the 'e' would be read as part of \xdf.
    char text[] =
        "Gr\xfc\xdf"
        "e \xe9t\xe9";
    char copy[sizeof text];
    OemToAnsi(text, copy);
    EXPECT_STREQ(copy, text);
    // Source and target are the same buffer here, which the conversion has to allow.
    AnsiToOem(copy, copy);
    EXPECT_STREQ(copy, text);
}

class KernelModules : public ::testing::Test {
  protected:
    void TearDown() override {
        // Resetting the table also unloads what a test left loaded, so tests may end without
        // freeing each module.
        reset_module_table();
        EXPECT_EQ(loaded_module_count(), 0);
    }
    static BOOL call(HINSTANCE module, const char* entry) {
        FARPROC proc = GetProcAddress(module, entry);
        // A missing entry gives -1, which differs from both TRUE and FALSE, so a failed lookup
        // cannot pass for an answer of the procedure.
        return proc != nullptr ? reinterpret_cast<CTL3DPROC>(proc)(nullptr) : -1;
    }
};

TEST_F(KernelModules, builtin_ctl3d_switches_the_look_on_and_off) {
    HINSTANCE ctl3d = LoadLibrary("CTL3DV2.DLL");
    // Results below 32 are error codes, so a handle counts as loaded only from 32 upwards.
    ASSERT_GE(index_from_handle(ctl3d), 32u);
    EXPECT_EQ(call(ctl3d, "Ctl3dRegister"), TRUE);
    EXPECT_TRUE(ctl3d_look_enabled());
    EXPECT_EQ(call(ctl3d, "Ctl3dColorChange"), TRUE);
    EXPECT_EQ(call(ctl3d, "Ctl3dUnregister"), TRUE);
    EXPECT_FALSE(ctl3d_look_enabled());
    // Entry names are also found without regard to case, and this entry switches the look on just
    // as Ctl3dRegister does.
    EXPECT_EQ(call(ctl3d, "ctl3dautosubclass"), TRUE);
    EXPECT_TRUE(ctl3d_look_enabled());
    EXPECT_EQ(call(ctl3d, "Ctl3dUnregister"), TRUE);
    EXPECT_EQ(GetProcAddress(ctl3d, "Ctl3dSubclassDlg"), nullptr);
    FreeLibrary(ctl3d);
}

TEST_F(KernelModules, loading_counts_references_by_name_without_regard_to_case) {
    HINSTANCE first = LoadLibrary("ctl3dv2.dll");
    HINSTANCE second = LoadLibrary("CTL3DV2.DLL");
    HINSTANCE winsock = LoadLibrary("WINSOCK.DLL");
    EXPECT_EQ(first, second);
    EXPECT_GE(index_from_handle(winsock), 32u);
    EXPECT_NE(winsock, first);
    // Three loads make two modules, because both spellings of the first name share one module with
    // two references.
    EXPECT_EQ(loaded_module_count(), 2);
    // One reference remains after this, so the entry can still be found through the equal handle.
    FreeLibrary(first);
    EXPECT_NE(GetProcAddress(second, "Ctl3dRegister"), nullptr);
    FreeLibrary(second);
    EXPECT_EQ(GetProcAddress(second, "Ctl3dRegister"), nullptr);  // retired with its last reference
    EXPECT_NE(LoadLibrary("CTL3DV2.DLL"), first);                 // and not handed out again
    EXPECT_EQ(loaded_module_count(), 2);
}

TEST_F(KernelModules, missing_module_is_error_2_and_missing_entry_is_null) {
    EXPECT_EQ(index_from_handle(LoadLibrary("NOSUCH.DLL")), 2u);
    EXPECT_EQ(index_from_handle(LoadLibrary(nullptr)), 2u);
    // The new table replaces the built-in one completely, so winsock.dll can no longer be found.
    set_module_table({{"CTL3DV2.DLL", {{"Ctl3dRegister", nullptr}}}});
    EXPECT_EQ(index_from_handle(LoadLibrary("winsock.dll")), 2u);
    HINSTANCE partial = LoadLibrary("CTL3DV2.DLL");
    ASSERT_GE(index_from_handle(partial), 32u);
    EXPECT_EQ(GetProcAddress(partial, "Ctl3dAutoSubclass"), nullptr);
    EXPECT_EQ(GetProcAddress(partial, nullptr), nullptr);
    // The error code 2, used as if it were a handle, finds no entry.
    EXPECT_EQ(GetProcAddress(handle_from_index<HINSTANCE>(2), "Ctl3dRegister"), nullptr);
    reset_module_table();
    EXPECT_EQ(GetProcAddress(partial, "Ctl3dRegister"), nullptr);  // the new table unloaded it
    HINSTANCE restored = LoadLibrary("CTL3DV2.DLL");
    EXPECT_NE(GetProcAddress(restored, "Ctl3dAutoSubclass"), nullptr);
}

}  // namespace

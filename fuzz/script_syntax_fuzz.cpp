// A login script as the user wrote it, checked as "Check Syntax" does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "script/script_syntax.h"
#include "url/url.h"

namespace {

const std::string& folder() {
    static const std::string path = [] {
        // mkdtemp replaces the X's in place, so the name must be a writable array.
        char name[] = "/tmp/quorbel-script-fuzz-XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parity of the size picks protocol and file name together: 5 bytes make an HTTP script in
    // pxhttp.txt, 4 bytes an FTP one in pxftp.txt.
    const int16_t protocol = size % 2 ? PROTOCOL_HTTP : PROTOCOL_FTP;
    const std::string file = folder() + (size % 2 ? "/pxhttp.txt" : "/pxftp.txt");
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    // Closing flushes the buffered bytes, which the check needs on disk.
    std::fclose(out);
    CheckScriptSyntax(nullptr, native_to_dos(folder()) + "\\", protocol, TRUE);
    headless::reset();
    return 0;
}

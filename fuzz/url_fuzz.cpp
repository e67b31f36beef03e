// A URL as typed, pasted, dropped or read from a list: parsed with every option that changes the
// parse, then decoded for each mode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/scripted_user.h"
#include "settings/settings.h"
#include "url/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    rememberedPassword = "re:membered@%";
    for (const int firewall : {0, 1}) {
        settings.Firewall = firewall;
        settings.UseHTTPScript = firewall;
        for (const int mode : {0, 1}) {
            std::string text = input;
            ParsedUrl url;
            if (ParseUrl(text, url, true) == 0) {
                DecodeForTransfer(url, mode);
            }
        }
    }
    std::string serverText = input;
    ParsedUrl chosen;
    ParseServerUrl(serverText, chosen);
    ParsedUrl upload;
    CheckUploadUrl(input, upload);
    const std::string name = UploadFileName(input);
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        __builtin_trap();
    }
    std::string decoded = input;
    PercentDecode(decoded);
    std::string trimmed = input;
    TrimLeadingBlanks(trimmed);
    TrimTrailingSpaces(trimmed);
    // What the encoders make reads back as it was, wherever it stands in a URL.
    // An empty password would be taken for a missing one.
    if (!input.empty() && input.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
        settings.Firewall = 0;
        std::string text = "ftp://ann:" + EncodeUserInfo(input) + "@h/d/" + EncodePathName(input);
        ParsedUrl url;
        if (ParseUrl(text, url, true) == 0 && (DecodeForTransfer(url, 1) != 0 || url.loginPassword != input ||
                                               url.host != "h" || url.path != "/d/" + input)) {
            __builtin_trap();
        }
    }
    // Message boxes are recorded; a long run would otherwise keep every one.
    headless::reset();
    return 0;
}

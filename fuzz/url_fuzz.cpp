// A URL as typed, pasted, dropped or read from a list: parsed with every option that changes the
// parse, then decoded for each mode.
#include <cstddef>
#include <cstdint>
#include <string>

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
    ParsedUrl upload;
    CheckUploadUrl(input, upload);
    std::string decoded = input;
    PercentDecode(decoded);
    std::string trimmed = input;
    TrimLeadingBlanks(trimmed);
    TrimTrailingSpaces(trimmed);
    // Message boxes are recorded; a long run would otherwise keep every one.
    headless::reset();
    return 0;
}

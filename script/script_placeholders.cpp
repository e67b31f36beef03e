#include "script/script_placeholders.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "script/script_password.h"

namespace {

constexpr std::string_view PASS = "$PASS";
constexpr std::string_view SITE = "$SITE";
constexpr std::string_view PORT = "$PORT";

struct Replacement {
    size_t at;
    size_t length;
    std::string value;
};

void add_first(std::vector<Replacement>& list, const std::string& text, std::string_view name,
               std::string value) {
    const size_t at = text.find(name);
    if (at != std::string::npos) {
        list.push_back(Replacement{at, name.size(), std::move(value)});
    }
}

std::string apply(const std::string& text, std::vector<Replacement> list) {
    std::sort(list.begin(), list.end(),
              [](const Replacement& a, const Replacement& b) { return a.at < b.at; });
    std::string filled;
    size_t from = 0;
    for (const Replacement& r : list) {
        filled.append(text, from, r.at - from);
        filled += r.value;
        from = r.at + r.length;
    }
    filled.append(text, from, std::string::npos);
    return filled;
}

}  // namespace

bool AsksScriptPassword(const std::string& text) {
    return text.find(PASS) != std::string::npos;
}

int FillScriptPlaceholders(HWND owner, std::string& text, const ParsedUrl& url) {
    std::vector<Replacement> list;
    if (AsksScriptPassword(text)) {
        std::string password;
        if (!AskScriptPassword(owner, password)) {
            return -1;
        }
        add_first(list, text, PASS, password);
    }
    add_first(list, text, SITE, url.host);
    add_first(list, text, PORT, std::to_string(url.port));
    text = apply(text, std::move(list));
    return 0;
}

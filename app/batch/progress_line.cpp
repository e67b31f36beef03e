#include "app/batch/progress_line.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int BAR_MOST = 40;
constexpr int BAR_LEAST = 5;  // brackets and three cells

int percent_of(const ProgressFigures& figures) {
    if (figures.done >= figures.total) {
        return 100;
    }
    return static_cast<int>(static_cast<double>(figures.done) * 100.0 / static_cast<double>(figures.total));
}

std::string bar(int percent, int width) {
    const int cells = width - 2;
    const int filled = cells * percent / 100;
    std::string text = "[" + std::string(static_cast<size_t>(filled), '=');
    if (filled < cells) {
        text += '>';
        text += std::string(static_cast<size_t>(cells - filled - 1), ' ');
    }
    return text + "]";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += text.empty() ? part : "  " + part;
    }
    return text;
}

}  // namespace

std::string ByteUnits(int64_t bytes) {
    static const char* const UNITS[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    if (bytes < 1024) {
        return std::to_string(bytes) + " B";
    }
    double value = static_cast<double>(bytes) / 1024.0;
    size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < sizeof UNITS / sizeof UNITS[0]) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 10.0 ? "%.2f %s" : "%.1f %s", value, UNITS[unit]);
    return text;
}

std::string Duration(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string ProgressLine(const ProgressFigures& figures, int width) {
    const bool sized = figures.total > 0;
    const int percent = sized ? percent_of(figures) : 0;
    std::string head;
    if (sized) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d%%", percent);
        head = text;
    }
    std::string bytes = ByteUnits(figures.done);
    if (sized) {
        bytes += " / " + ByteUnits(figures.total);
    }
    const std::string rate = (figures.rate > 0 ? ByteUnits(figures.rate) : "--") + "/s";
    std::string remaining;
    if (sized) {
        remaining = "eta " + (figures.rate > 0
                                  ? Duration((figures.total - figures.done + figures.rate - 1) / figures.rate)
                                  : std::string("--:--:--"));
        if (figures.done >= figures.total) {
            remaining = "eta " + Duration(0);
        }
    }
    const int room = width - 1;
    std::vector<std::string> parts{head, bytes, rate, remaining};
    std::erase(parts, std::string());
    const size_t all = parts.size();
    std::string line = joined(parts);
    while (static_cast<int>(line.size()) > room && parts.size() > 1) {
        parts.pop_back();
        line = joined(parts);
    }
    if (static_cast<int>(line.size()) > room) {
        return line.substr(0, room > 0 ? static_cast<size_t>(room) : 0);
    }
    const int barRoom = room - static_cast<int>(line.size()) - 2;
    if (sized && parts.size() == all && barRoom >= BAR_LEAST) {
        const std::string shown = bar(percent, barRoom < BAR_MOST ? barRoom : BAR_MOST);
        line = parts.front() + " " + shown + line.substr(parts.front().size());
    }
    return line;
}

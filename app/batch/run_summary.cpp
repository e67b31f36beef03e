#include "app/batch/run_summary.h"

#include <utility>
#include <vector>

namespace {

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void RunSummary::add(const EntryReport& report) {
    if (report.end != EntryEnd::takenAgain) {
        ends_[report.key] = report.end;
    }
}

std::string RunSummary::text(int remaining) const {
    static const std::vector<std::pair<EntryEnd, const char*>> WORDS{{EntryEnd::received, "received"},
                                                                     {EntryEnd::sent, "sent"},
                                                                     {EntryEnd::skipped, "skipped"},
                                                                     {EntryEnd::failed, "failed"}};
    std::string counts;
    for (const auto& [end, word] : WORDS) {
        int count = 0;
        for (const auto& entry : ends_) {
            count += entry.second == end ? 1 : 0;
        }
        if (count > 0) {
            counts += (counts.empty() ? ": " : ", ") + std::to_string(count) + " " + word;
        }
    }
    return counted(static_cast<int>(ends_.size()), "entry", "entries") + counts + "; " +
           counted(remaining, "remains", "remain") + " in the list";
}

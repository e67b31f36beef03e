// The last line of a batch run: how its entries ended and how many are left.
#pragma once

#include <map>
#include <string>

#include "app/batch/entry_report.h"

class RunSummary {
  public:
    // An entry tried again in a repeat pass counts once, with its last ending.
    void add(const EntryReport& report);
    // "3 entries: 1 received, 2 failed; 2 remain in the list"
    std::string text(int remaining) const;

  private:
    std::map<std::string, EntryEnd> ends_;
};

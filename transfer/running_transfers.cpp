/*
 * Keeps the run's transfers in run.transfers and finds one by socket, lookup task, serial or
 * timer. BeginTransfer empties the list before it adds the new transfer, so the list holds one at
 * most. The finders return plain pointers that keep nothing alive; a step during which the list
 * may be emptied first takes a share through KeepTransfer.
 */
#include "transfer/running_transfers.h"

#include <algorithm>
#include <vector>

#include "net/connection.h"
#include "transfer/run.h"

namespace {

template <typename Match>
Transfer* find_transfer(Match match) {
    for (const std::shared_ptr<Transfer>& each : run.transfers) {
        if (match(*each)) {
            return each.get();
        }
    }
    return nullptr;
}

// What a transfer holds of the system: a step still inside it sees it closed and returns.
void let_go_all() {
    // Clearing the list drops only its own shares, so a transfer that a step still keeps would not
    // be destroyed; that is why each is released explicitly first.
    for (const std::shared_ptr<Transfer>& each : run.transfers) {
        ReleaseTransfer(*each);
    }
    run.transfers.clear();
}

}  // namespace

Transfer& BeginTransfer() {
    let_go_all();
    auto begun = std::make_shared<Transfer>();
    // The serial has 16 bits and wraps from 65535 to 0.
    run.entrySerial += 1;
    begun->entrySerial = run.entrySerial;
    begun->report = run.transferReport;
    begun->pairedFf = RunIsWorking();
    run.transfers.push_back(begun);
    return *begun;
}

Transfer* CurrentTransfer() {
    return run.transfers.empty() ? nullptr : run.transfers.back().get();
}

// Copies the list's own shared pointer, found by address, so that both use one reference count. A
// transfer no longer in the list gives null.
std::shared_ptr<Transfer> KeepTransfer(const Transfer& kept) {
    const auto it = std::find_if(run.transfers.begin(), run.transfers.end(),
                                 [&](const std::shared_ptr<Transfer>& each) { return each.get() == &kept; });
    return it == run.transfers.end() ? nullptr : *it;
}

void EndTransfers() {
    let_go_all();
}

void FollowTransfers(TransferReport* report) {
    run.transferReport = report;
    for (const std::shared_ptr<Transfer>& each : run.transfers) {
        each->report = report;
    }
}

Transfer* TransferForSocket(SOCKET socket) {
    if (socket == 0) {
        return nullptr;
    }
    return find_transfer([socket](const Transfer& each) {
        return each.controlSocket == socket || each.dataSocket == socket || each.listenSocket == socket;
    });
}

Transfer* TransferForTask(HANDLE task) {
    // lookupTask is 0 when no lookup runs, so a task of 0 would match an idle transfer.
    if (task == 0) {
        return nullptr;
    }
    return find_transfer([task](const Transfer& each) { return each.lookupTask == task; });
}

Transfer* TransferForSerial(uint16_t serial) {
    return find_transfer(
        [serial](const Transfer& each) { return each.entrySerial == serial && each.entryIndex >= 0; });
}

Transfer* TransferForTimer(UINT) {
    return find_transfer([](const Transfer& each) { return each.entryIndex >= 0; });
}

// Sets up the transfer of one list entry as the walk and the connect steps leave it, so that a test
// names what matters to it instead of assigning the fields one by one.
#pragma once

#include <string>

#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"

class TransferBuilder {
  public:
    // The walk has taken entry `index` of the list.
    TransferBuilder& entry(int index) {
        TestTransfer().entryIndex = static_cast<int32_t>(index);
        run.walkIndex = static_cast<int16_t>(index + 1);
        return *this;
    }
    TransferBuilder& mode(TransferMode mode) {
        SetMode(mode);
        return *this;
    }
    TransferBuilder& protocol(int16_t protocol) {
        TestTransfer().protocol = protocol;
        return *this;
    }
    // Connected on `socket`, which carries both the request and its data, as for HTTP.
    TransferBuilder& connected_on(uintptr_t socket) {
        SetPhase(TestTransfer(), Phase::login);
        TestTransfer().dataSocket = TestTransfer().controlSocket = socket;
        return *this;
    }
    TransferBuilder& local_file(const std::string& dosPath) {
        TestTransfer().localPath = dosPath;
        return *this;
    }
    TransferBuilder& percent_done(uint16_t percent) {
        TestTransfer().percentDone = percent;
        return *this;
    }
};

// Sets up the transfer of one list entry as the walk and the connect steps leave it, so that a test
// names what matters to it instead of assigning the fields one by one.
#pragma once

#include <string>

#include "entry/transfer_state.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"

class TransferBuilder {
  public:
    // The walk has taken entry `index` of the list.
    TransferBuilder& entry(int index) {
        transferState.entryIndex = static_cast<int32_t>(index);
        run.walkIndex = static_cast<int16_t>(index + 1);
        return *this;
    }
    TransferBuilder& mode(TransferMode mode) {
        SetMode(mode);
        return *this;
    }
    TransferBuilder& protocol(int16_t protocol) {
        transferState.protocol = protocol;
        return *this;
    }
    // Connected on `socket`, which carries both the request and its data, as for HTTP.
    TransferBuilder& connected_on(uintptr_t socket) {
        transferState.connected = 1;
        transferState.dataSocket = transferState.controlSocket = socket;
        return *this;
    }
    TransferBuilder& local_file(const std::string& dosPath) {
        transferState.localPath = dosPath;
        return *this;
    }
    TransferBuilder& percent_done(uint16_t percent) {
        transferState.percentDone = percent;
        return *this;
    }
};

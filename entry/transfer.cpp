#include "entry/transfer.h"

#include "platform/kernel/kernel.h"

namespace {

void free_block(HGLOBAL& block) {
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
        block = nullptr;
    }
}

}  // namespace

Transfer::~Transfer() {
    free_block(controlReceive.block);
    // A lookup still under way writes into its block until it answers: that block is the lookup's.
    if (!lookupTask) {
        free_block(hostEntryBlock);
    }
    if (file.handle != HFILE_ERROR) {
        _lclose(file.handle);
    }
}

// Global memory blocks. A block never moves, so locking only counts.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"

namespace {

// The bytes come from malloc or calloc, so the owning pointer must release them with free, not
// delete.
struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};

// The table owns the block and the block owns its bytes, so removing the entry frees the memory.
struct GlobalBlock {
    std::unique_ptr<char, FreeBytes> bytes;
    DWORD size;
    int locks;
};

HandleTable<GlobalBlock>& global_blocks() {
    static HandleTable<GlobalBlock> table(1, UINTPTR_MAX);
    return table;
}

GlobalBlock* block_of(HGLOBAL handle) {
    return global_blocks().find(index_from_handle(handle));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
    // One byte at least, so that an empty block still locks to a real address.
    size_t bytes = size > 0 ? size : 1;
    void* memory = (flags & GMEM_ZEROINIT) != 0 ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (memory == nullptr) {
        return nullptr;
    }
    GlobalBlock block{std::unique_ptr<char, FreeBytes>(static_cast<char*>(memory)), size, 0};
    return handle_from_index<HGLOBAL>(global_blocks().add(std::move(block)));
}

void* GlobalLock(HGLOBAL handle) {
    GlobalBlock* block = block_of(handle);
    if (block == nullptr) {
        return nullptr;
    }
    // The address stays the same for every lock and remains valid until GlobalFree, whatever the
    // count.
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalBlock* block = block_of(handle);
    if (block == nullptr || block->locks == 0) {
        return FALSE;
    }
    --block->locks;
    // TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE.
    // An unknown or unlocked block gives FALSE as well.
    return block->locks > 0 ? TRUE : FALSE;
}

// Null means success; an unknown handle comes back unchanged. The lock count is not consulted, so
// a locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL handle) {
    return global_blocks().remove(index_from_handle(handle)) ? nullptr : handle;
}

DWORD GlobalSize(HGLOBAL handle) {
    GlobalBlock* block = block_of(handle);
    // The size that was asked for, so an empty block gives 0 although one byte was allocated.
    return block != nullptr ? block->size : 0;
}

int live_global_blocks() {
    return global_blocks().size();
}

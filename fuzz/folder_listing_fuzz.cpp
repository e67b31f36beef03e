// A folder listing from a server: every name taken must be one safe local name, whichever form
// the lines take, and a listing split in two pieces must read as it does whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ftp/folder_listing.h"

namespace {

void check(const FolderListing& listing) {
    if (listing.names.size() > MAX_LISTING_NAMES) {
        __builtin_trap();
    }
    for (const ListedName& listed : listing.names) {
        if (RefusedNameReason(listed.name) != nullptr || listed.size < -1) {
            __builtin_trap();
        }
    }
}

bool same(const FolderListing& a, const FolderListing& b) {
    if (a.names.size() != b.names.size() || a.refused.size() != b.refused.size()) {
        return false;
    }
    for (size_t i = 0; i < a.names.size(); ++i) {
        if (a.names[i].name != b.names[i].name || a.names[i].size != b.names[i].size) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks the form and where the listing is cut in two.
    const ListingFormat format = data[0] & 1 ? ListingFormat::mlsd : ListingFormat::list;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const FolderListing whole = ReadFolderListing(format, text);
    check(whole);
    FolderListingReader reader(format);
    const size_t cut = text.empty() ? 0 : (data[0] >> 1) % text.size();
    reader.Feed(text.substr(0, cut));
    reader.Feed(text.substr(cut));
    if (!same(whole, reader.Finish())) {
        __builtin_trap();
    }
    return 0;
}

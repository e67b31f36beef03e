// A folder's listing as an FTP server sends it on the data connection: MLSD's machine lines, or
// LIST's lines in the common Unix or DOS forms. Every name in it is the server's choice and is
// checked here before anything takes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ListingFormat { mlsd, list };

enum class ListedKind { file, folder, link };

struct ListedName {
    std::string name;
    ListedKind kind = ListedKind::file;
    int64_t size = -1;       // bytes; -1 when the line gives none
    std::string linkTarget;  // what a link names, when the line says
};

struct RefusedLine {
    std::string text;    // the line, or the name in it
    std::string reason;  // why nothing was taken from it
};

struct FolderListing {
    std::vector<ListedName> names;
    std::vector<RefusedLine> refused;
    std::string failure;  // set when the listing passed a bound: what was read before is kept
};

// A listing that never ends is cut at either bound.
constexpr size_t MAX_LISTING_BYTES = 16 * 1024 * 1024;
constexpr size_t MAX_LISTING_NAMES = 100000;

// Why `name` may not become a local name of its own, or nullptr when it may.
const char* RefusedNameReason(std::string_view name);

// Fed the listing piece by piece as it arrives; lines may be split anywhere.
class FolderListingReader {
  public:
    explicit FolderListingReader(ListingFormat format) : format_(format) {}

    // False once a bound was passed: the rest is not read.
    bool Feed(std::string_view bytes);
    // The last line, which may lack its line end, and the listing.
    FolderListing Finish();

  private:
    void take_line(std::string_view line);

    ListingFormat format_;
    std::string pending_;
    size_t bytes_ = 0;
    FolderListing listing_;
};

// A whole listing at once.
FolderListing ReadFolderListing(ListingFormat format, std::string_view text);

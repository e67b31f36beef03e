// The origin of a downloaded file as the freedesktop extended attribute, which file managers show
// as "downloaded from".
#include <sys/xattr.h>

#include "platform/kernel/kernel.h"

BOOL SetFileOrigin(const char* path, const std::string& url) {
    if (path == nullptr) {
        return FALSE;
    }
    const std::string native = dos_to_native(path);
    return ::setxattr(native.c_str(), FILE_ORIGIN_ATTRIBUTE, url.data(), url.size(), 0) == 0 ? TRUE : FALSE;
}

// Loaded ahead of the C library (LD_PRELOAD) into the program: a file system that takes no hard
// links, as vfat, exFAT and many network and FUSE file systems are. link and linkat fail with the
// errno that E2E_LINK_ERRNO names (EPERM or EXDEV; EPERM when unset). With E2E_NO_RENAME_NOREPLACE
// set, renameat2 with RENAME_NOREPLACE fails with EINVAL too, as on a file system that does not
// offer it; every other call goes to the C library.

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
int refusal() {
    const char* name = std::getenv("E2E_LINK_ERRNO");
    return name != nullptr && std::strcmp(name, "EXDEV") == 0 ? EXDEV : EPERM;
}

using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
} // namespace

extern "C" int link(const char*, const char*) {
    errno = refusal();
    return -1;
}

extern "C" int linkat(int, const char*, int, const char*, int) {
    errno = refusal();
    return -1;
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if ((flags & RENAME_NOREPLACE) != 0 && std::getenv("E2E_NO_RENAME_NOREPLACE") != nullptr) {
        errno = EINVAL;
        return -1;
    }
    static const auto real = reinterpret_cast<Renameat2>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromDir, from, toDir, to, flags);
}

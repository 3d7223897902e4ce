/*
 * Gives a fuzz run silent C++ streams and a rewritable in-memory file, with failed checks and
 * failed system calls alike ending in abort through require.
 */
#include "FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

namespace fuzzsupport {

namespace {
class NullBuffer : public std::streambuf {
protected:
    // not_eof never returns eof, so the stream sees success and sets no error bit.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
} // namespace

void silenceStandardStreams() {
    // Static, since the streams keep this pointer after the call returns.
    static NullBuffer sink;
    std::cout.rdbuf(&sink);
    std::cerr.rdbuf(&sink);
    std::clog.rdbuf(&sink);
}

MemoryFile::MemoryFile() {
    fd = memfd_create("nimbrel-fuzz", 0);
    require(fd >= 0, "memfd_create failed");
    name = "/proc/self/fd/" + std::to_string(fd);
}

MemoryFile::~MemoryFile() {
    if (fd >= 0) {
        close(fd);
    }
}

void MemoryFile::write(const uint8_t* data, size_t size) {
    // Emptied first, or a 4-byte input after a 10-byte one would keep 6 old bytes.
    require(ftruncate(fd, 0) == 0, "ftruncate failed");
    size_t done = 0;
    while (done < size) {
        // pwrite may write fewer bytes than asked, hence the loop.
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        require(n > 0, "pwrite failed");
        done += static_cast<size_t>(n);
    }
}

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

} // namespace fuzzsupport

#pragma once
// Helpers shared by the fuzz targets: quiet standard streams and a file held in memory.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

/// Sends std::cout and std::cerr to a buffer that drops everything: the readers report every
/// rejected input, and formatting those reports would dominate the run. Sanitizer reports are
/// written to the file descriptor directly and still appear.
void silenceStandardStreams();

/// A file in memory (memfd) that code opening files by name can read and write through path().
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /// Replaces the contents with size bytes; aborts if the file cannot be written.
    void write(const uint8_t* data, size_t size);
    /// A name under /proc/self/fd that opens this file afresh (offset 0).
    const std::string& path() const { return name; }

private:
    int fd = -1;
    std::string name;
};

/// Aborts with a message on standard error (the real one, not std::cerr) when ok is false, so that
/// libFuzzer records the input as a crash.
void require(bool ok, const char* what);

} // namespace fuzzsupport

#pragma once
// Opening input files only when they are regular files, told apart without ever blocking.

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

// Every name here is UTF-8. On Windows the functions below hand the system the name in wide
// characters, so that a name outside ASCII works there too, and open every file in binary mode
// (streams too): bytes are read and written as they are, never a line end or a Ctrl-Z changed.

/// Opens path with the flags and mode of open(2) (O_WRONLY | O_CREAT | O_EXCL, say), in binary
/// mode and not inherited by programs the process starts. Returns the descriptor, or -1 with errno set.
int openFile(const std::string& path, int flags, int mode = 0666);

/// Creates path new for writing, as openFile with O_WRONLY | O_CREAT | O_EXCL: anything already
/// there (a file, a link, a FIFO) makes it fail with EEXIST, without following or waiting on it.
int createNewFile(const std::string& path);

/// Gives the file existing the further name name (a hard link), only while nothing has that name:
/// a name that is taken fails with EEXIST and keeps what it names. False with errno set on failure.
bool linkNewName(const std::string& existing, const std::string& name);

/// Renames the file existing to name only while nothing has that name (renameat2 with
/// RENAME_NOREPLACE; MoveFileExW without replacing on Windows): a name that is taken fails with
/// EEXIST and keeps what it names; a file system that offers no such rename fails with EINVAL.
/// False with errno set on failure.
bool renameToNewName(const std::string& existing, const std::string& name);

/// Creates name new (createNewFile: nothing there is followed or written through) and copies the
/// bytes of existing into it; a copy that fails is removed. False with errno set on failure.
bool copyToNewName(const std::string& existing, const std::string& name);

/// Moves the whole file existing to name only while nothing has that name, on any file system: a
/// hard link (linkNewName) where links are taken; where they are refused (vfat, exFAT, many
/// network and FUSE file systems), a rename that refuses to replace (renameToNewName); where that
/// too is not offered, a copy into name created new (copyToNewName). A name that is taken fails
/// with EEXIST and keeps what it names. Afterwards existing is gone, unless it failed: it is then
/// left for the caller. False with errno set on failure.
bool moveToNewName(const std::string& existing, const std::string& name);

/// Removes the file path names; false with errno set when it cannot.
bool removeFile(const std::string& path);

/// Makes the folder path (its parent must exist); false with errno set when it cannot.
bool makeFolder(const std::string& path);

/// The names of the entries of folder, "." and ".." left out; false with errno set when it cannot
/// be read.
bool listFolder(const std::string& folder, std::vector<std::string>& names);

/// Opens path into out for writing, with mode (std::ios::out is added).
void openOutputFile(std::ofstream& out, const std::string& path, std::ios::openmode mode = std::ios::out);

/// What a path names, following symbolic links.
enum class FileKind { Regular, Missing, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };

/// The kind of file a path names. A FIFO is recognised without waiting for a writer.
FileKind fileKindOf(const std::string& path);

/// The kind in words for messages: "a directory", "a FIFO (named pipe)", "a character device", ...
const char* describeFileKind(FileKind kind);

/// Opens path into in, with mode (std::ios::in is added), only when it names a regular file or a
/// link to one. Returns the kind found: Regular when in is open, anything else leaves in closed.
/// A file that exists but cannot be read gives Other (so do a link loop and a name too long for
/// the system). The file is checked and opened as one inode, so a FIFO swapped in between cannot
/// make the open block. Where reason is given it receives the errno of a failed open (0 when the
/// open succeeded), for messages to give the system's reason.
FileKind openRegularFile(std::ifstream& in, const std::string& path, std::ios::openmode mode = std::ios::in,
                         int* reason = nullptr);

/// What a message that a file could not be opened adds for the kind openRegularFile found and the
/// reason it gave: the system's reason on a line of its own for a name that is missing ("No such
/// file or directory") or exists but cannot be opened, ": it is a FIFO, not a regular file" and
/// the like for what is no regular file, and nothing for a regular file or a reason of 0.
std::string openFailureDetail(FileKind kind, int reason);

/// Writes all size bytes of data to fd, through interrupted and partial writes; 0 when they are
/// all written, else the errno of the failure (ENOSPC for a write of nothing, a full device that did
/// not say so).
int writeFully(int fd, const void* data, std::size_t size);

/// Whether a text file may be in UTF-16 with its byte-order mark: on Windows, where Notepad offers
/// it and PowerShell 5 writes it with ">"; elsewhere such a file is no text and is refused as it is.
bool utf16TextFilesAccepted();

/// Reads the whole of a regular file (or a link to one) into bytes; false with why ("it does not
/// exist", "it is a directory", ..., "it cannot be read") for anything else.
bool readRegularFile(const std::string& path, std::string& bytes, std::string& why);

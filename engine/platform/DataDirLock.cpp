/*
 * Holds an exclusive flock on a file in the data folder for as long as its descriptor stays open.
 * Acquire gives up any earlier lock, then locks without waiting and writes its process id; Release
 * closes the descriptor and leaves the file in place.
 */
#include "engine/platform/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The holder's process id as it wrote it; empty when it has not written it yet.
std::string ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t read = pread(fd, text, sizeof text - 1, 0);
    std::string holder = read > 0 ? std::string(text, static_cast<size_t>(read)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
        holder.pop_back();
    return holder;
}

} // namespace

DataDirLock::~DataDirLock() { Release(); }

bool DataDirLock::Acquire(const std::string& dir, std::string& error) {
    Release();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    const std::string path = (std::filesystem::path(dir) / FILE_NAME).string();
    // Opened without O_TRUNC because the lock is not held yet, and truncating would erase the
    // holder's id. O_CLOEXEC keeps a program started from here from inheriting the lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            const std::string holder = ReadHolder(fd);
            error = dir + " is in use by another game (" +
                    (holder.empty() ? std::string("a process starting up") : "process " + holder) + ")";
        } else {
            error = "cannot lock " + path + ": " + std::strerror(why);
        }
        close(fd);
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, or a shorter id would leave old digits behind: "99" written over "12345"
    // would read as "99" followed by a line "45".
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the name of the holder is missing.
    }
    _fd = fd;
    return true;
}

void DataDirLock::Release() {
    if (_fd < 0) return;
    close(_fd);
    _fd = -1;
}

} // namespace engine

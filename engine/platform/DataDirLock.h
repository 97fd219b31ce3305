#pragma once
// One game process per data folder: two runs on one store would each read, raise and write
// the same saved values (a level won twice, launches counted once). The lock is an advisory
// lock on <dir>/lock, which the system drops when the process ends, however it ends; the file
// holds the process id of the holder so a second launch can say who has it.
#include <string>
#include <string_view>

namespace engine {

class DataDirLock {
public:
    static constexpr std::string_view FILE_NAME = "lock";

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock of `dir`, creating the folder. False with `error` saying why, naming
    // the holder's process id when another process holds it.
    bool Acquire(const std::string& dir, std::string& error);
    void Release();
    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

} // namespace engine

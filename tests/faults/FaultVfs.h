#pragma once

#include <QString>

namespace faults {

// A SQLite VFS over the platform's one, registered as the default while it lives, so that every
// database the program opens goes through it. It counts the writes, syncs and truncations of every
// file and, once armed with N, fails the N-th and every later one, as a process killed at that
// write would leave its files: nothing after it reaches the disk.
class FaultVfs
{
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counting starts again; with failAt > 0 the failAt-th operation and all after it fail.
    void arm(int failAt);
    // Counting goes on, nothing fails.
    void disarm() { arm(0); }
    // Writes, syncs and truncations since the last arm().
    int operations() const;
    // True when an operation has failed since the last arm().
    bool tripped() const;
};

} // namespace faults

#pragma once
// Keeps the endpoint's reader thread and the window's thread on different
// CPUs where the system allows it (Linux, two CPUs or more). The scheduler
// puts a woken thread beside the one that woke it; the window's thread, which
// the reader wakes, then holds the reader's CPU for milliseconds at a time,
// longer than a stock desktop's receive buffer lasts in a burst of replies.

#include <vector>

namespace zeph::discovery {

class ReaderPlacement {
public:
    // On the window's thread: picks the reader's CPU (the last one this
    // thread may use) and keeps this thread off it.
    ReaderPlacement();
    // The window's thread may use its CPUs as before.
    ~ReaderPlacement();
    ReaderPlacement(const ReaderPlacement&) = delete;
    ReaderPlacement& operator=(const ReaderPlacement&) = delete;

    // On the reader thread: moves it to its CPU.
    void placeReader() const;
    // -1 when the threads are left where the scheduler puts them.
    int readerCpu() const { return m_readerCpu; }

private:
    std::vector<int> m_windowCpus;  // as they were
    int m_readerCpu = -1;
};

}  // namespace zeph::discovery

/*
 * On Linux, splits the CPUs the window's thread may use between it and the reader through thread
 * affinity; elsewhere it does nothing. Construct and destroy it on the window's thread, since both
 * act on the calling thread.
 */
#include "ReaderPlacement.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace zeph::discovery {

#ifdef __linux__

namespace {

std::vector<int> cpusOf(pthread_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (pthread_getaffinity_np(thread, sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

bool setCpus(pthread_t thread, const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

}  // namespace

// With CPUs 0 to 3, the window keeps 0 to 2 and the reader gets 3. If the CPUs can't be read or
// set, m_readerCpu stays -1 and the other methods change nothing.
ReaderPlacement::ReaderPlacement() : m_windowCpus(cpusOf(pthread_self())) {
    if (m_windowCpus.size() < 2) return;
    const std::vector<int> others(m_windowCpus.begin(), m_windowCpus.end() - 1);
    if (setCpus(pthread_self(), others)) m_readerCpu = m_windowCpus.back();
}

ReaderPlacement::~ReaderPlacement() {
    if (m_readerCpu >= 0) setCpus(pthread_self(), m_windowCpus);
}

void ReaderPlacement::placeReader() const {
    if (m_readerCpu >= 0) setCpus(pthread_self(), {m_readerCpu});
}

#else

ReaderPlacement::ReaderPlacement() = default;
ReaderPlacement::~ReaderPlacement() = default;
void ReaderPlacement::placeReader() const {}

#endif

}  // namespace zeph::discovery

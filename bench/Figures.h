#pragma once
// What the benchmarks share: the clock, the median of runs and the output.
// Every figure is one line "name = value unit", optionally followed by its
// parameters in parentheses; lines starting with '#' describe the run.
// Standard library only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef ZEPH_BUILD_TYPE
#define ZEPH_BUILD_TYPE "unknown"
#endif

namespace zeph::bench {

using Clock = std::chrono::steady_clock;

inline double elapsedNs(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}
inline double elapsedUs(Clock::time_point from, Clock::time_point to) {
    return elapsedNs(from, to) / 1e3;
}
inline double elapsedMs(Clock::time_point from, Clock::time_point to) {
    return elapsedNs(from, to) / 1e6;
}

// The CMake build type, with the sanitizers the compiler was asked for.
inline std::string buildDescription() {
    std::string build = ZEPH_BUILD_TYPE;
#if defined(__SANITIZE_ADDRESS__)
    build += " + AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    build += " + AddressSanitizer";
#endif
#endif
    return build;
}

// The middle value (the mean of the two middle ones for an even count).
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Keeps the compiler from dropping a result that nothing reads.
template <class T>
inline void keep(const T& value) {
#if defined(__GNUC__) || defined(__clang__)
    asm volatile("" : : "r"(&value) : "memory");
#else
    static const volatile void* sink;
    sink = &value;
#endif
}

// The runs of a benchmark whose only option is --runs R (at least one);
// nothing for any other argument.
inline std::optional<int> runsOption(int argc, char** argv, int runs = 7) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--runs" || i + 1 >= argc) return std::nullopt;
        runs = std::max(1, std::atoi(argv[++i]));
    }
    return runs;
}

inline void header(const std::string& text) {
    std::printf("# %s\n", text.c_str());
    std::fflush(stdout);
}

inline void figure(const std::string& name, double value, const std::string& unit,
                   const std::string& parameters = {}) {
    const int decimals = value == static_cast<long long>(value) || value >= 100 ? 0
                         : value >= 10                                          ? 1
                                                                                : 2;
    std::printf("%s = %.*f %s", name.c_str(), decimals, value, unit.c_str());
    if (!parameters.empty()) std::printf("  (%s)", parameters.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// Time per call of op in ns, the median of `runs` runs. A run calls op a
// fixed number of times, doubled from one until a run lasts minRun.
struct PerOp {
    double ns;
    long iterations;  // per run
    int runs;
};

template <class Op>
PerOp medianPerOp(Op&& op, int runs = 7,
                  std::chrono::milliseconds minRun = std::chrono::milliseconds(40)) {
    const auto run = [&op](long iterations) {
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < iterations; ++i) op();
        return elapsedNs(start, Clock::now());
    };
    const double minNs = std::chrono::duration<double, std::nano>(minRun).count();
    long iterations = 1;
    while (run(iterations) < minNs) iterations *= 2;
    std::vector<double> perOp;
    for (int r = 0; r < runs; ++r) perOp.push_back(run(iterations) / static_cast<double>(iterations));
    return {median(perOp), iterations, runs};
}

inline std::string runsText(const PerOp& p) {
    return "median of " + std::to_string(p.runs) + " runs of " + std::to_string(p.iterations);
}

}  // namespace zeph::bench

#pragma once
// The fuzz targets' invariant check: a broken one aborts with its name.

#include <cstdio>
#include <cstdlib>

namespace zeph::fuzz {

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace zeph::fuzz

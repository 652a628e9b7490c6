// Preloaded into in.tftpd by the upload's tests: its group list stays as it
// is instead of failing the server (see CMakeLists.txt).
#include <grp.h>
#include <sys/types.h>

extern "C" int setgroups(size_t, const gid_t*) { return 0; }
extern "C" int initgroups(const char*, gid_t) { return 0; }

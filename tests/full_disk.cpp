// Preloaded into the game by a test: with KENO_TEST_FULL_DISK set, every fsync of a regular
// file fails with ENOSPC, as on a disk that filled while the data waited to be written; the
// recording, written without fsync, goes on.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (std::getenv("KENO_TEST_FULL_DISK") && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd);
}

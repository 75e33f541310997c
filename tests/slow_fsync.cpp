// Preloaded into the game by a window test: every fsync first leaves a mark (the file named by
// KENO_TEST_FSYNC_MARK) and then takes a second, so that the test can signal the game while
// a save of the picks is being written.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (const char* mark = std::getenv("KENO_TEST_FSYNC_MARK")) {
        const int m = open(mark, O_CREAT | O_WRONLY, 0644);
        if (m >= 0) close(m);
        sleep(1);  // a signal cuts this short; the save goes on all the same
    }
    return real(fd);
}

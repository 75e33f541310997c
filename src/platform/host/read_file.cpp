#include "platform/host/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/escaped.h"

namespace keno {

std::string ReadWholeFile(const std::filesystem::path& file, std::size_t max_bytes, std::string_view kind,
                          std::string& text) {
    const std::string name = std::string(kind) + " " + Escaped(file.string());
    // Why it cannot be read: a folder opens, and its read says "Is a directory".
    const auto cannot = [&] { return "cannot read " + name + ": " + std::strerror(errno); };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return cannot();
    // A file's text is read into room of its size: growing by doubling would take up to
    // twice as much.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() + static_cast<std::size_t>(n) > max_bytes) {
            const std::string why = n < 0 ? cannot() : "";
            ::close(fd);
            if (n == 0) return "";
            return n < 0 ? why : name + " is longer than " + std::to_string(max_bytes) + " bytes";
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace keno

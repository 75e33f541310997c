// The kernel's share of a trace: the lines of a trace file written again to a new file, one
// write at each input wait as the game writes them (the game's writes each end with the line
// of the input it delivered), and nothing else. Prints the CPU seconds, user and system, of the
// writes and the file's close, for perf/trace_cost.py to set beside the game's.
//   keno_trace_writes TRACE OUT
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: keno_trace_writes TRACE OUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    if (!(text << in.rdbuf())) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string trace = std::move(text).str();
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
        std::perror(argv[2]);
        return 1;
    }
    // Where each write ends, found before the writes are timed.
    constexpr std::string_view kInput = "\"input\":";
    std::vector<std::size_t> ends;
    for (std::size_t end = 0; end < trace.size();) {
        end = trace.find(kInput, end);
        if (end != std::string::npos) end = trace.find('\n', end);
        end = end == std::string::npos ? trace.size() : end + 1;
        ends.push_back(end);
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::size_t done = 0;
    for (const std::size_t end : ends) {
        while (done < end) {
            const ssize_t n = write(out, trace.data() + done, end - done);
            if (n < 0) {
                std::perror(argv[2]);
                return 1;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    if (close(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const timeval& a, const timeval& b) {
        return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_usec - a.tv_usec) / 1e6;
    };
    std::printf("%.6f %.6f\n", seconds(before.ru_utime, after.ru_utime), seconds(before.ru_stime, after.ru_stime));
    return 0;
}

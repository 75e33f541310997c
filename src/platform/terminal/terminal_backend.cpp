#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/error.h"
#include "platform/page.h"

namespace keno {
namespace {

// The terminal in single-key mode (no echo, no line editing) while it lives.
class RawTerminal {
public:
    RawTerminal() : ok_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!ok_) return;
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ~RawTerminal() {
        if (ok_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    termios saved_{};
    bool ok_;
};

// One byte typed at the terminal; nothing at the end of input.
bool ReadTerminalByte(unsigned char& byte) {
    const RawTerminal raw;
    for (;;) {
        if (EndSignals::Pending()) throw ProgramEnd{};
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>(kSignalCheckMicros / 1000));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 1) {
            // The rest of a key's escape sequence belongs to the same key.
            tcflush(STDIN_FILENO, TCIFLUSH);
            return true;
        }
        if (got == 0 || errno != EINTR) return false;
    }
}

}  // namespace

void TerminalBackend::WaitUntil(int64_t t_us) {
    for (;;) {
        if (EndSignals::Pending()) throw ProgramEnd{};
        const int64_t left = t_us - NowMicros();
        if (left <= 0) return;
        std::this_thread::sleep_for(std::chrono::microseconds(std::min(left, kSignalCheckMicros)));
    }
}

void TerminalBackend::WaitForInput() {
    PrintPage();
    unsigned char byte = 0;
    if (!isatty(STDIN_FILENO) || !ReadTerminalByte(byte)) throw ProgramEnd{};
    Input().PushKey(CharacterKey(static_cast<char>(byte)));
}

// The page's text rows as the game printed them, up to the last row with anything on it.
void TerminalBackend::PrintPage() {
    const Page& page = Core().CurrentPage();
    if (page.Generation() == printed_) return;
    printed_ = page.Generation();
    std::string text, pending;
    for (int row = 1; row <= page.Rows(); ++row) {
        std::string line = Cp437ToUtf8(page.TextRow(row));
        line.erase(line.find_last_not_of(' ') + 1);
        pending += line + "\n";
        if (!line.empty()) {
            text += pending;
            pending.clear();
        }
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace keno

// Number entry on any bytes: the line parser agrees with the C library on every line it
// takes, and InputNumber edits, echoes and retries through any keys without leaving the grid.
// Input: the cursor's starting row and column, then keys, one byte each; a 0 byte makes the
// byte after it the scan code of a key without a character.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/platform_run.h"

namespace {

// A line that ParseNumberLine takes is one number, blanks around it, as strtod reads it
// (with the D exponent spelled E), rounded to the nearest integer.
void CheckLine(const std::string& line) {
    int16_t value = 0;
    if (keno::ParseNumberLine(line, value) != keno::NumberLine::Ok) return;
    std::string body;
    for (char c : line) {
        if (c == ' ' || c == '\t') continue;
        body += c == 'D' || c == 'd' ? 'E' : c;
    }
    if (body.empty()) {
        if (value != 0) keno::fuzz::Broken("a blank line reads as " + std::to_string(value));
        return;
    }
    char* end = nullptr;
    const double exact = std::strtod(body.c_str(), &end);
    if (end != body.c_str() + body.size() || std::fabs(exact - value) > 0.5)
        keno::fuzz::Broken("'" + line + "' reads as " + std::to_string(value));
}

// Delivers the input's keys one at a time, each when the platform waits for input, as a
// keyboard would; no clock, no sound.
class KeyFeed : public keno::Backend {
public:
    void Feed(std::vector<std::string> keys) {
        keys_ = std::move(keys);
        next_ = 0;
    }

    int64_t NowMicros() override { return now_; }
    int64_t StartHundredths() override { return keno::kNoonHundredths; }
    void WaitUntil(int64_t t_us) override { now_ = std::max(now_, t_us); }
    void WaitForInput() override {
        if (next_ == keys_.size()) throw keno::InputExhausted{};
        Input().PushKey(keys_[next_++]);
    }
    void StartTone(int, double, int64_t, int64_t) override {}
    void StartAlert(int64_t) override {}
    int64_t AlertMicros() const override { return 0; }

private:
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    int64_t now_ = 0;
};

void TypeKeys(const uint8_t* data, std::size_t size) {
    if (size < 2) return;
    static keno::PlatformRun<KeyFeed> session(keno::PlatformSetup{});
    std::vector<std::string> keys;
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size)
            keys.push_back(keno::ExtendedKey(data[++i]));
        else
            keys.push_back(keno::CharacterKey(static_cast<char>(data[i])));
    }
    session.platform.keys.clear();
    session.backend.Feed(std::move(keys));
    keno::SetGraphicsMode();
    keno::SetTextGrid(80, 60);
    keno::Locate(1 + data[0] % 60, 1 + data[1] % 80);
    const keno::Page& page = session.platform.page;
    try {
        for (;;) {
            keno::InputNumber("Number");
            if (page.CursorRow() < 1 || page.CursorRow() > 60 || page.CursorColumn() < 1 || page.CursorColumn() > 80)
                keno::fuzz::Broken("the cursor left the grid");
        }
    } catch (const keno::InputExhausted&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckLine(std::string(reinterpret_cast<const char*>(data), size));
    TypeKeys(data, size);
    return 0;
}

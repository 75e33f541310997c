#include "harness.h"

#include <png.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "state/game_state.h"
#include "state/state_dump.h"
#include "platform/headless/headless_backend.h"

namespace keno::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keno-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Utf8Slice(const std::string& s, int start, int length) {
    std::string out;
    int index = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const unsigned char c = s[i];
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        if (index >= start && index < start + length) out += s.substr(i, n);
        i += n;
        ++index;
    }
    return out;
}

std::string GameRun::Text(int row, int column, int length) const {
    return Utf8Slice(state["text"][row - 1].get<std::string>(), column - 1, length);
}

std::string GameRun::Ink(int row, int column, int length) const {
    return state["ink"][row - 1].get<std::string>().substr(column - 1, length);
}

GameRun PlayScript(const std::string& script, const RunSetup& setup, const TempDir& dir) {
    if (setup.write_picks) WriteFile(dir / "DUDE10.DAT", setup.picks_file);
    game = GameState{};
    const std::filesystem::path trace = dir / "trace.jsonl";
    HeadlessBackend backend(ParseScript(script), setup.clock_hundredths, trace, AddGameFields);
    PlatformSetup platform_setup = setup.platform;
    platform_setup.directory = dir.path();
    Platform platform(backend, platform_setup);
    backend.Attach(platform);
    PlatformScope scope(platform);

    GameRun run;
    run.outcome = PlayGame();
    const std::filesystem::path state = dir / "state.json";
    backend.Finish(RunEndName(run.outcome.ended), run.outcome.exit_code, run.outcome.error, state, std::nullopt);
    run.state = nlohmann::json::parse(ReadFile(state));
    for (const std::string& line : ReadLines(trace)) run.trace.push_back(nlohmann::json::parse(line));
    run.page = platform.page;
    return run;
}

GameRun PlayScript(const std::string& script, const RunSetup& setup) {
    TempDir dir;
    return PlayScript(script, setup, dir);
}

std::string WithFileSizeLimit(std::size_t bytes, const std::function<void()>& write) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing us
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string error;
    try {
        write();
    } catch (const PlatformError& e) {
        error = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    return error;
}

std::vector<uint8_t> ReadIndexedPng(const std::filesystem::path& file, int& width, int& height) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> pixels;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) png_read_row(png, &pixels[static_cast<std::size_t>(y) * width], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

}  // namespace keno::test

namespace keno::test {

GameFixture::GameFixture(const std::string& script) {
    game = GameState{};
    backend_ = std::make_unique<HeadlessBackend>(ParseScript(script), 43200 * 100, TracePath(), nullptr);
    PlatformSetup setup;
    setup.directory = dir_.path();
    platform_ = std::make_unique<Platform>(*backend_, setup);
    backend_->Attach(*platform_);
    scope_ = std::make_unique<PlatformScope>(*platform_);
    SetGraphicsMode();
    SetTextGrid(80, 60);
}

GameFixture::~GameFixture() = default;

std::string GameFixture::Text(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const unsigned char ch = platform_->page.TextAt(row, c);
        text += ch ? static_cast<char>(ch) : ' ';
    }
    return text;
}

}  // namespace keno::test

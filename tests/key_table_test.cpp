// The key table, row by row and both ways: a script's name gives the key and the key gives
// the name back; each backend's code gives the key; and SDL's codes are the keys the
// browser's codes name, by SDL's own names for them.
#include "platform/host/key_table.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/headless/script.h"

namespace keno {
namespace {

std::string ScriptKey(const std::string& written) { return ParseScript("key " + written + "\n")[0].key; }

TEST(KeyTable, EachNameGivesItsKeyAndTheKeyItsName) {
    for (const KeyFacts& row : kKeyTable) {
        const std::string key = row.Key();
        EXPECT_EQ(key, row.character != 0 ? std::string(1, row.character) : ExtendedKey(row.scan_code)) << row.name;
        EXPECT_EQ(KeyNamed(row.name), &row) << row.name;
        EXPECT_EQ(ScriptKey(std::string(row.name)), key) << row.name;
        // A printable key is written as itself.
        const bool printable = row.character >= 0x20 && row.character < 0x7F;
        EXPECT_EQ(KeyName(key), printable ? key : std::string(row.name)) << row.name;
        EXPECT_EQ(ScriptKey(KeyName(key)), key) << row.name;
    }
    EXPECT_EQ(KeyNamed("Return"), nullptr);
    EXPECT_EQ(KeyName(ExtendedKey(1)), "");
}

TEST(KeyTable, EachSdlCodeGivesItsKey) {
    for (const KeyFacts& row : kKeyTable) {
        for (const int32_t code : row.sdl) {
            if (code == 0) continue;
            // A key with a character by its keycode alone, one without by its scancode alone.
            const std::string key = row.character != 0 ? KeyFromSdl(code, SDL_SCANCODE_UNKNOWN)
                                                       : KeyFromSdl(SDLK_UNKNOWN, code);
            EXPECT_EQ(key, row.Key()) << row.name << " " << code;
        }
    }
    const std::pair<SDL_Keycode, SDL_Scancode> not_game_keys[] = {
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {SDLK_SPACE, SDL_SCANCODE_SPACE},  // text input
        {SDLK_a, SDL_SCANCODE_A},
        {SDLK_F11, SDL_SCANCODE_F11},      // the window's
        {SDLK_F12, SDL_SCANCODE_F12},
        {SDLK_UNKNOWN, static_cast<SDL_Scancode>(SDLK_RETURN)},  // a keycode's number as a scancode
        {static_cast<SDL_Keycode>(SDL_SCANCODE_HOME), SDL_SCANCODE_UNKNOWN},  // and back
    };
    for (const auto& [keycode, scancode] : not_game_keys)
        EXPECT_EQ(KeyFromSdl(keycode, scancode), "") << keycode << " " << scancode;
}

// SDL's name of a key as the browser's code writes it.
std::string InSdlWords(std::string_view code) {
    if (code == "Enter") return "Return";
    if (code == "NumpadEnter") return "Keypad Enter";
    if (code.starts_with("Arrow")) code.remove_prefix(5);
    return std::string(code);
}

TEST(KeyTable, SdlAndTheBrowserNameTheSameKeys) {
    std::set<std::string_view> codes;
    for (const KeyFacts& row : kKeyTable) {
        for (std::size_t i = 0; i < row.sdl.size(); ++i) {
            const int32_t sdl = row.sdl[i];
            const std::string_view browser = row.browser[i];
            ASSERT_EQ(sdl == 0, browser.empty()) << row.name;
            if (browser.empty()) continue;
            EXPECT_TRUE(codes.insert(browser).second) << browser << " names two keys";
            const std::string sdl_name = row.character != 0 ? SDL_GetKeyName(sdl)
                                                            : SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
            EXPECT_EQ(sdl_name, InSdlWords(browser)) << row.name;
        }
    }
}

}  // namespace
}  // namespace keno

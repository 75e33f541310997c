/*
 * Turns SDL's key, text and mouse events into calls on the attached sink. Keys come by two routes:
 * key-down events for those the key table names, text events for printable characters. Until a
 * sink is attached, input is dropped.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <string>

#include "platform/host/key_table.h"
#include "platform/keys.h"

namespace keno {
namespace {

// The bit the sink knows a button by; 0 for a button the game has no use for.
int MouseButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

}  // namespace

SdlInput::SdlInput(const SdlWindow& window) : window_(window) { SDL_StartTextInput(); }

bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: return KeyDown(event.key);
    case SDL_TEXTINPUT: return TextInput(event.text.text);
    case SDL_MOUSEMOTION: MovePointer(event.motion.x, event.motion.y); return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int bit = MouseButtonBit(event.button.button);
        if (!input_ || bit == 0) return false;
        // The pointer goes first, so that the press or release happens at the pixel clicked and
        // not where the last motion left it.
        MovePointer(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input_->PressButtons(bit);
        else
            input_->ReleaseButtons(bit);
        return true;
    }
    default: return false;
    }
}

bool SdlInput::KeyDown(const SDL_KeyboardEvent& key) {
    if (!input_) return false;
    const std::string game_key = KeyFromSdl(key.keysym.sym, key.keysym.scancode);
    // A key the table gives no name for is not input by this route.
    if (game_key.empty()) return false;
    input_->PushKey(game_key);
    return true;
}

bool SdlInput::TextInput(const char* text) {
    if (!input_) return false;
    bool queued = false;
    // Code page 437 agrees with ASCII on the printable characters, and every byte of a
    // longer UTF-8 sequence is 0x80 or above, so the printable ASCII bytes are the keys.
    for (const char* p = text; *p; ++p) {
        // One event may hold several characters: "aé" queues only the a. Bytes from 0x80 up fail
        // the test whether char is signed or not.
        if (*p >= 0x20 && *p <= 0x7E) {
            input_->PushKey(CharacterKey(*p));
            queued = true;
        }
    }
    return queued;
}

void SdlInput::MovePointer(int window_x, int window_y) {
    if (!input_) return;
    int page_x = 0, page_y = 0;
    window_.PagePixelUnder(window_x, window_y, page_x, page_y);
    input_->MovePointer(page_x, page_y);
}

}  // namespace keno

#pragma once
// The desktop's keyboard and mouse fed into the core: keys by the key table, the printable
// ones as SDL's text, the pointer at the page pixel under it in the window, and the buttons.
#include <SDL_events.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_window.h"

namespace keno {

class SdlInput {
public:
    // Starts SDL's text input: the printable keys come as text, in the keyboard's layout.
    explicit SdlInput(const SdlWindow& window);
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Where the input goes.
    void Attach(InputSink& input) { input_ = &input; }

    // Handles a key, text or mouse event; true when it brought the game input. Pointer motion
    // is not input: the waits present the moved pointer when a frame is due.
    bool Handle(const SDL_Event& event);

private:
    bool KeyDown(const SDL_KeyboardEvent& key);
    bool TextInput(const char* text);
    void MovePointer(int window_x, int window_y);

    const SdlWindow& window_;
    InputSink* input_ = nullptr;
};

}  // namespace keno

#pragma once
// The game's part of a state: the platform never sees the game, so a backend or a recording
// that writes the state is handed the game's fields as a writer.
#include <nlohmann/json_fwd.hpp>

#include <functional>

namespace keno {

// Adds the game's own fields to a state, each by its name.
using GameFieldsWriter = std::function<void(nlohmann::json&)>;

}  // namespace keno

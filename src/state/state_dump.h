#pragma once
// The game's part of the headless state dump.
#include <nlohmann/json.hpp>

namespace keno {

// Every GameState field by its name, for the headless state dump.  Reads: every field.
void AddGameFields(nlohmann::json& state);

}  // namespace keno

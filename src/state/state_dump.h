#pragma once
#include <nlohmann/json.hpp>

namespace keno {

// Every GameState field by its name, for the headless state dump.
void AddGameFields(nlohmann::json& state);

}  // namespace keno

#pragma once
// The digest of how a run ended: the ending, every game field, and hashes of the page's
// pixels, text and ink. A recording ends with it, and its replay must end with the same.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace keno {

class Page;

// Adds the game's own fields to a state (the game's part of the state dump).
using GameFieldsWriter = std::function<void(nlohmann::json&)>;

// `ended` and `exit_code` as the state dump names them, `error` the fatal message or "".
// The run's clock is left out: a replay keeps its own time.
nlohmann::ordered_json FinalDigest(const Page& page, const GameFieldsWriter& game_fields, const std::string& ended,
                                   int exit_code, const std::string& error);

}  // namespace keno

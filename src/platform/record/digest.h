#pragma once
// The digest of how a run ended: the ending, every game field, and hashes of the page's
// pixels, text and ink. A recording ends with it, and its replay must end with the same; each
// checkpoint of a recording holds the same but the ending.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/game_fields.h"

namespace keno {

class Page;

// Every game field by its name, in the order of their names, then `grid` ([columns, rows] of the
// text grid) and 64-bit FNV-1a hashes of the text grid (`text`), its ink (`ink`) and the page's
// colour indices (`page`), each as 16 hex digits, or as its first `hash_digits`.
nlohmann::ordered_json CheckpointState(const Page& page, const GameFieldsWriter& game_fields, int hash_digits = 16);

// A checkpoint's hashes are cut to their first 32 bits: one line a game stays short, and the
// chance that a replay that went otherwise still matches them is one in four billion a field.
inline constexpr int kCheckpointHashDigits = 8;

// CheckpointState after `ended` and `exit_code` as the state dump names them, `error` the fatal message or "".
// The run's clock is left out: a replay keeps its own time.
nlohmann::ordered_json FinalDigest(const Page& page, const GameFieldsWriter& game_fields, const std::string& ended,
                                   int exit_code, const std::string& error);

}  // namespace keno

#pragma once
// The statistics of a session as one JSON document, for a player's tools (what --stats writes).
#include <nlohmann/json.hpp>

#include "session/statistics.h"

namespace keno {

// In a stable order of keys; docs/statistics.md says what each figure is.
nlohmann::ordered_json StatisticsJson(const SessionStatistics& statistics);

}  // namespace keno

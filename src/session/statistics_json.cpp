/*
 * Builds the JSON document from what SessionStatistics reports, working out no figure itself.
 * Helpers turn a figure and a game's result into objects, which StatisticsJson gathers into arrays
 * and nests under one object. The ordered JSON type keeps the keys as they are written here, so
 * moving an entry changes the output. A figure that is not known comes out as null, its key still
 * present.
 */
#include "session/statistics_json.h"

#include <string>

namespace keno {
namespace {

using Json = nlohmann::ordered_json;

// {"value": 0.25, "exact": "1/4"}, "exact" null where the value alone is known.
Json FigureJson(const Figure& f) {
    // The fraction goes out as text, so a reader that holds numbers as doubles loses none of its
    // digits.
    return {{"value", f.value},
            {"exact", f.exact ? Json(std::to_string(f.exact->numerator) + "/" + std::to_string(f.exact->denominator))
                              : Json(nullptr)}};
}

// Before anything is bet the three returns are empty, and each becomes null here.
Json FigureJson(const std::optional<Figure>& f) { return f ? FigureJson(*f) : Json(nullptr); }

Json ResultJson(const GameResult& r) {
    return {{"game", r.number},          {"picks", r.picks}, {"bet", r.bet},
            {"draws", r.draws},          {"hits", r.hits},   {"win", r.win},
            {"credits_before", r.credits_before}, {"credits_after", r.credits_after}};
}

}  // namespace

Json StatisticsJson(const SessionStatistics& statistics) {
    const Returns returns = statistics.Return();
    // Json::array() makes a session without games give [], where a default Json would give null.
    Json catches = Json::array();
    for (const CatchRow& row : statistics.Catches())
        catches.push_back({{"hits", row.hits},
                           {"multiplier", row.multiplier},
                           {"came", row.came},
                           {"share", FigureJson(row.share)},
                           {"expected_own_draw", FigureJson(row.expected_own_draw)},
                           {"expected_ideal", FigureJson(row.expected_ideal)}});
    Json numbers = Json::array();
    for (const NumberRow& row : statistics.Numbers())
        numbers.push_back({{"number", row.number}, {"drawn", row.drawn}, {"chance_long_play", row.chance_long_play}});
    Json results = Json::array();
    for (const GameResult& r : statistics.Results()) results.push_back(ResultJson(r));
    // Before the first game this is empty: "picks" is then null, beside 0 games and no rows.
    const std::optional<int> picks = statistics.CurrentPicks();
    return {{"games", statistics.Games()},
            {"total_bet", statistics.TotalBet()},
            {"total_won", statistics.TotalWon()},
            {"biggest_win", statistics.BiggestWin()},
            {"credits", statistics.Credits()},
            {"return",
             {{"so_far", FigureJson(returns.so_far)},
              {"expected_own_draw", FigureJson(returns.expected_own_draw)},
              {"expected_ideal", FigureJson(returns.expected_ideal)}}},
            {"catches",
             {{"picks", picks ? Json(*picks) : Json(nullptr)},
              {"games", statistics.GamesWithCurrentPicks()},
              {"rows", catches}}},
            {"numbers", numbers},
            {"results", results}};
}

}  // namespace keno

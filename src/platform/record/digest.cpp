/*
 * Gathers the game's fields, the grid's size and hashes of the page into one ordered JSON object.
 * The final digest is that same state at full hash length with the ending put before it. Field
 * order matters, since a checkpoint's values are later matched by position alone.
 */
#include "platform/record/digest.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/number_text.h"
#include "platform/page.h"

namespace keno {
namespace {

// 64-bit FNV-1a, as 16 hex digits.
std::string Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    std::string hex(16, '0');
    // Filled from the last digit back, so leading zeros stay and cutting the text keeps the hash's
    // highest bits.
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = kHexDigits[hash & 15];
    return hex;
}

}  // namespace

nlohmann::ordered_json CheckpointState(const Page& page, const GameFieldsWriter& game_fields, int hash_digits) {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    // A plain json object sorts its keys, so the order in which the game writes its fields does
    // not matter; the copy into `state` keeps the sorted order.
    nlohmann::json fields = nlohmann::json::object();
    if (game_fields) game_fields(fields);
    for (const auto& [name, value] : fields.items()) state[name] = value;
    std::vector<uint8_t> text, ink;
    for (int row = 1; row <= page.Rows(); ++row) {
        const std::string_view row_text = page.TextRow(row);
        const std::span<const uint8_t> row_ink = page.InkRow(row);
        text.insert(text.end(), row_text.begin(), row_text.end());
        ink.insert(ink.end(), row_ink.begin(), row_ink.end());
    }
    state["grid"] = {page.Columns(), page.Rows()};
    const auto digits = static_cast<std::size_t>(hash_digits);
    state["text"] = Fnv1a(text).substr(0, digits);
    state["ink"] = Fnv1a(ink).substr(0, digits);
    state["page"] = Fnv1a(page.Pixels()).substr(0, digits);
    return state;
}

nlohmann::ordered_json FinalDigest(const Page& page, const GameFieldsWriter& game_fields, const std::string& ended,
                                   int exit_code, const std::string& error) {
    nlohmann::ordered_json digest = {{"ended", ended}, {"exit_code", exit_code}};
    // The field is absent, not empty, when there was no error, and FirstDifference tells the two
    // apart.
    if (!error.empty()) digest["error"] = error;
    const nlohmann::ordered_json state = CheckpointState(page, game_fields);
    for (const auto& [name, value] : state.items()) digest[name] = value;
    return digest;
}

}  // namespace keno

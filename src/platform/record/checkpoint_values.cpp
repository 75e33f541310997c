/*
 * Turns a state object into a flat list of words, one for each field, and finds the first field
 * where two states differ. A recorded line may shorten a run of words to '=' and a count, and
 * expanding it needs the full list of the checkpoint before, so checkpoints must be expanded in
 * order. For the comparison the replay's state is encoded in the same way and the words are
 * matched by position. The words carry no field names, so both sides must list the same fields in
 * the same order. Decoding serves only the text of the message.
 */
#include "platform/record/checkpoint_values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/host/escaped.h"
#include "platform/record/recording_words.h"

namespace keno {
namespace {

constexpr std::size_t kShownLength = 60;  // a value longer than this is shown cut, with "..."

// A value as a verdict echoes it: cut short, and escaped as every message is, since a
// recording's values and names may hold terminal codes.
std::string CutToShow(const std::string& text) {
    // The cut comes before the escaping, so it cannot fall inside an escape: 61 bytes become the
    // first 57 and "...", 60 in all, and only then are escaped.
    return Escaped(text.size() <= kShownLength ? text : text.substr(0, kShownLength - 3) + "...");
}

std::string Shown(const nlohmann::ordered_json& value) {
    // By default dump throws on a string that is not UTF-8, which unescaped recorded bytes may
    // well be; the replace handler puts a substitute character there instead.
    return CutToShow(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool IsByteList(const nlohmann::ordered_json& value) {
    // An empty array is refused: in hex it would be an empty word, so it is written as the JSON
    // text [] instead.
    return value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), [](const auto& item) {
               if (!item.is_number_integer()) return false;
               const auto n = item.template get<int64_t>();
               return n >= 0 && n <= 255;
           });
}

// `bytes` as one word of the characters '!' to '~': each other byte, and each '%' and '=' (a
// run's mark), as '%' and its two hex digits; "%" alone for no bytes.
std::string PercentEscaped(std::string_view bytes) {
    if (bytes.empty()) return "%";
    std::string word;
    for (const char c : bytes) {
        // A space counts as outside the range and so never splits a word: "a b" becomes "a%20b".
        // Bytes from 0x80 up are caught whether char is signed (below '!') or not (above '~').
        if (c < '!' || c > '~' || c == '%' || c == '=') {
            word += '%';
            word += HexBytes(std::string_view(&c, 1));
        } else {
            word += c;
        }
    }
    return word;
}

// The bytes of a PercentEscaped word; a '%' without two hex digits after it stands for nothing.
std::string PercentUnescaped(std::string_view word) {
    std::string bytes;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // At the end of the word substr gives fewer than two characters, even none, without
        // throwing; the size test then refuses them. So "%" alone gives no bytes, while "%41"
        // gives "A" and skips its two digits.
        const std::optional<std::string> byte = word[i] == '%' ? BytesFromHex(word.substr(i + 1, 2)) : std::nullopt;
        if (byte && byte->size() == 1) {
            bytes += *byte;
            i += 2;
        } else if (word[i] != '%') {
            bytes += word[i];
        }
    }
    return bytes;
}

// A recorded value shown as the state dump shows it, read the way `like` (the replay's value of
// the same field) is written.
std::string ShownRecordedValue(std::string_view word, const nlohmann::ordered_json& like) {
    if (like.is_string()) return Shown(PercentUnescaped(word));
    // The type of `like` is only a hint, as the recorded value may have had another form. With an
    // array, "0aff" shows as [10,255]; a word that is not hex falls through to the plain text
    // below.
    if (like.is_array() && word.size() % 2 == 0) {
        if (const std::optional<std::string> bytes = BytesFromHex(word)) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const char b : *bytes) list.push_back(static_cast<unsigned char>(b));
            return Shown(list);
        }
    }
    return CutToShow(PercentUnescaped(word));
}

}  // namespace

std::vector<std::string> CheckpointValues(const nlohmann::ordered_json& state) {
    std::vector<std::string> values;
    for (const auto& [name, value] : state.items()) {
        // The order of the tests fixes the form: [1,16] becomes "0110", while [1,300] is no byte
        // list and goes as escaped JSON text, as do fractions, booleans and null.
        if (value.is_number_integer()) {
            values.push_back(value.dump());
        } else if (value.is_string()) {
            values.push_back(PercentEscaped(value.get<std::string>()));
        } else if (IsByteList(value)) {
            std::string bytes;
            for (const auto& item : value) bytes += static_cast<char>(item.get<int>());
            values.push_back(HexBytes(bytes));
        } else {
            values.push_back(
                PercentEscaped(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
        }
    }
    return values;
}

void ExpandCheckpoint(std::vector<std::string>& values, const Checkpoint& checkpoint) {
    std::vector<std::string> expanded;
    const std::string_view line = checkpoint.values;
    // With `<=` an empty line still gives one empty word; `start` ends at one past the size, which
    // stops the loop.
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view word = line.substr(start, end - start);
        start = end + 1;
        if (!word.starts_with('=')) {
            expanded.emplace_back(word);
            continue;
        }
        // A literal word cannot begin with '=', since the encoding escapes that character, so the
        // mark is unambiguous. If no number follows, `run` stays 0 and nothing is copied.
        std::size_t run = 0;
        std::from_chars(word.data() + 1, word.data() + word.size(), run);
        // A run continues at the same position in the old list: with old values 5 7 9, the line
        // "=2 8" gives 5 7 8. `values` must stay untouched until the loop is done, because later
        // runs still read from it.
        const auto from = values.begin() + static_cast<std::ptrdiff_t>(expanded.size());
        expanded.insert(expanded.end(), from, from + static_cast<std::ptrdiff_t>(run));
    }
    values = std::move(expanded);
}

std::optional<std::string> CheckpointDifference(const std::vector<std::string>& recorded,
                                                const nlohmann::ordered_json& replayed) {
    const std::vector<std::string> values = CheckpointValues(replayed);
    std::size_t i = 0;
    for (const auto& [name, value] : replayed.items()) {
        // Keeps the index below in range when the recording is the shorter one; a difference in an
        // earlier field has already been reported by then.
        if (i >= recorded.size())
            return "the recording holds " + std::to_string(recorded.size()) + " values, the replay " +
                   std::to_string(values.size());
        if (recorded[i] != values[i])
            return Escaped(name) + " was " + ShownRecordedValue(recorded[i], value) + ", the replay has " +
                   Shown(value);
        ++i;
    }
    // Reached with all the replay's fields equal, so only surplus recorded values can differ here.
    if (recorded.size() != values.size())
        return "the recording holds " + std::to_string(recorded.size()) + " values, the replay " +
               std::to_string(values.size());
    return std::nullopt;
}

std::optional<std::string> FirstDifference(const nlohmann::ordered_json& recorded,
                                           const nlohmann::ordered_json& replayed) {
    for (const auto& [key, value] : recorded.items()) {
        const auto it = replayed.find(key);
        if (it == replayed.end()) return Escaped(key) + " was " + Shown(value) + ", the replay has none";
        if (*it != value) return Escaped(key) + " was " + Shown(value) + ", the replay has " + Shown(*it);
    }
    // The first pass cannot see fields that only the replay has, so a second one looks for them.
    for (const auto& [key, value] : replayed.items())
        if (!recorded.contains(key)) return Escaped(key) + " was not recorded, the replay has " + Shown(value);
    return std::nullopt;
}

}  // namespace keno

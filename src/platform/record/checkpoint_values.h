#pragma once
// A checkpoint's values as a recording holds them, and what differs between a replay's state
// and the recorded one: at a checkpoint, and at the end (the digest).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/record/recording.h"

namespace keno {

// A checkpoint's values: those of `state` (digest.h's CheckpointState) in its order, each as
// one word: a number in decimal, a list of numbers from 0 to 255 as two hex digits an item, a
// string with each byte outside '!' to '~' and each '%' and '=' as '%' and two hex digits ("%"
// alone for none), anything else as its JSON text written so.
std::vector<std::string> CheckpointValues(const nlohmann::ordered_json& state);

// Turns `values`, those of the checkpoint before (none before the first), into those of
// `checkpoint`, its runs taken from them. The reader has checked that every run fits.
void ExpandCheckpoint(std::vector<std::string>& values, const Checkpoint& checkpoint);

// The first field where the replay's state at a checkpoint differs from the recorded values
// ("credits was 120, the replay has 118"), or nothing when they agree.
std::optional<std::string> CheckpointDifference(const std::vector<std::string>& recorded,
                                                const nlohmann::ordered_json& replayed);

// The first field where `replayed` differs from the `recorded` digest, with both values
// ("credits was 120, the replay has 118"), or nothing when they agree.
std::optional<std::string> FirstDifference(const nlohmann::ordered_json& recorded,
                                           const nlohmann::ordered_json& replayed);

}  // namespace keno

// The file operations that open, read and write: each acts on the current platform's text
// files, and none waits (the close, which saves, is in platform.cpp).
#include "platform/platform.h"
#include "platform/through_outcomes.h"

namespace keno {

void OpenInput(const std::string& name, int number) { CurrentPlatform().files.OpenInput(name, number); }
void OpenOutput(const std::string& name, int number) {
    ThroughOutcomes(FileOperation::OpenOutput, [&] { CurrentPlatform().files.OpenOutput(name, number); });
}
int16_t ReadInteger(int number) { return CurrentPlatform().files.ReadInteger(number); }
void WriteInteger(int number, int32_t value) { CurrentPlatform().files.WriteInteger(number, value); }
bool AtEnd(int number) { return CurrentPlatform().files.AtEnd(number); }

}  // namespace keno

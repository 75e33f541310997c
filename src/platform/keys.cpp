#include "platform/keys.h"

namespace keno {

std::string CharacterKey(char c) { return std::string(1, c); }

std::string ExtendedKey(int scan_code) {
    return std::string{'\0', static_cast<char>(scan_code)};
}

}  // namespace keno

/*
 * Creates the folder on construction and deletes it on destruction.
 */
#include "platform/host/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace keno {

TemporaryFolder::TemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string base = tmpdir && *tmpdir ? tmpdir : "/tmp";
    // mkdtemp overwrites the six X's in place, so afterwards this string is the real path.
    std::string name = base + "/keno-XXXXXX";
    if (!::mkdtemp(name.data()))
        throw OutputError("cannot make a temporary folder in " + base + ": " + std::strerror(errno));
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace keno

#include "platform/host/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace keno {

namespace {

std::filesystem::path SystemTemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

}  // namespace

TemporaryFolder::TemporaryFolder() : TemporaryFolder(SystemTemporaryFolder()) {}

TemporaryFolder::TemporaryFolder(const std::filesystem::path& base) {
    std::string name = base.string() + "/keno-XXXXXX";
    if (!::mkdtemp(name.data()))
        throw OutputError("cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno));
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace keno

/*
 * Makes a uniquely named folder on construction, writes files into it, and deletes it with its
 * contents on destruction.
 */
#include "platform/host/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/host/output_file.h"

namespace keno {

namespace {

std::filesystem::path SystemTemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

}  // namespace

TemporaryFolder::TemporaryFolder() : TemporaryFolder(SystemTemporaryFolder()) {}

TemporaryFolder::TemporaryFolder(const std::filesystem::path& base) : base_(base) {
    std::string name = base.string() + "/keno-XXXXXX";
    // mkdtemp replaces the six X's in name's own buffer, so path_ can be taken from it only
    // afterwards. When this throws, the destructor does not run.
    if (!::mkdtemp(name.data()))
        throw ResourceError("cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno));
    path_ = name;
}

void TemporaryFolder::Write(const std::string& name, std::string_view bytes) const {
    try {
        WriteOutputFile(path_ / name, name, bytes);
    } catch (const OutputError& e) {
        throw ResourceError("cannot write " + name + " into a temporary folder in " + base_.string() + ": " +
                            (e.cause().empty() ? "the write failed" : e.cause()));
    }
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace keno

#include "platform/host/window_module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/host/window_tag.h"
#include "platform/paths.h"

namespace keno {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDamagedModule = "is damaged or from another build";

bool Read(int fd, void* into, std::size_t size, uint64_t at) {
    return ::pread(fd, into, size, static_cast<off_t>(at)) == static_cast<ssize_t>(size);
}

// Whether `count` items of `size` bytes from `at` lie inside a file of `file_size` bytes.
bool Inside(uint64_t at, uint64_t count, uint64_t size, uint64_t file_size) {
    return at <= file_size && count <= (file_size - at) / (size == 0 ? 1 : size);
}

// Whether the file open on `fd` is a whole shared object for the machine of `executable`: the
// loader maps its segments, and one that reaches past the file's end faults (SIGBUS) when it
// is read.
bool WholeModule(int fd, const fs::path& executable) {
    const int own = ::open(executable.c_str(), O_RDONLY | O_CLOEXEC);
    ElfW(Ehdr) header{}, mine{};
    struct stat st {};
    bool whole = own >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Read(fd, &header, sizeof header, 0) &&
                 Read(own, &mine, sizeof mine, 0);
    const auto size = static_cast<uint64_t>(st.st_size);
    whole = whole && std::memcmp(header.e_ident, mine.e_ident, EI_OSABI) == 0 && header.e_type == ET_DYN &&
            header.e_machine == mine.e_machine && header.e_phentsize == sizeof(ElfW(Phdr)) &&
            Inside(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size) &&
            (header.e_shoff == 0 || Inside(header.e_shoff, header.e_shnum, header.e_shentsize, size));
    for (int i = 0; whole && i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        whole = Read(fd, &segment, sizeof segment, header.e_phoff + static_cast<uint64_t>(i) * sizeof segment) &&
                Inside(segment.p_offset, segment.p_filesz, 1, size);
    }
    if (own >= 0) ::close(own);
    return whole;
}

// "cannot load the window: FILE WHY".
NoDisplay Unloadable(const fs::path& file, const std::string& why) {
    return NoDisplay("cannot load the window: " + file.string() + " " + why);
}

// "FILE cannot be read: WHY", or "FILE is a loop of links ...".
NoDisplay Unreadable(const fs::path& file, int error) {
    return Unloadable(file, error == ELOOP ? LinkLoopText() : std::string("cannot be read: ") + std::strerror(error));
}

// Refuses `file` unless it is a whole module (or missing, which the loader reports). Only a
// regular file is opened, and without blocking, so that a FIFO put in its place meanwhile
// never holds the game up either.
void CheckModule(const fs::path& file, const fs::path& executable) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        throw Unreadable(file, errno);
    }
    if (!S_ISREG(st.st_mode)) throw Unloadable(file, kDamagedModule);
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Unreadable(file, errno);
    const bool whole = WholeModule(fd, executable);
    ::close(fd);
    if (!whole) throw Unloadable(file, kDamagedModule);
}

// The module's function `name`, or nullptr when it has none or `name` is no function.
void* FunctionIn(void* module, const char* name) {
    void* address = ::dlsym(module, name);
    Dl_info info{};
    void* entry = nullptr;  // the symbol's ElfW(Sym)
    if (!address || !::dladdr1(address, &info, &entry, RTLD_DL_SYMENT) || !entry || !info.dli_sname ||
        std::strcmp(info.dli_sname, name) != 0)
        return nullptr;
    return ELF64_ST_TYPE(static_cast<const ElfW(Sym)*>(entry)->st_info) == STT_FUNC ? address : nullptr;
}

}  // namespace

std::unique_ptr<Backend> OpenWindowBackend(const WindowOptions& options) {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) throw NoDisplay("cannot find the window's module: " + error.message());
    const fs::path beside = executable.parent_path() / kWindowModuleFile;
    const fs::path installed =
        (executable.parent_path() / KENO_WINDOW_MODULE_DIR / kWindowModuleFile).lexically_normal();
    // One beside that cannot be reached (a loop of links) is reported, not passed over.
    const fs::path& file = fs::exists(beside, error) || error ? beside : installed;
    CheckModule(file, executable);
    const NoDisplay damaged = Unloadable(file, kDamagedModule);
    // Kept loaded to the end of the process: the backend's code runs until the game ends.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) throw NoDisplay(std::string("cannot load the window: ") + ::dlerror());
    auto* tag = reinterpret_cast<WindowModuleTag*>(FunctionIn(module, kWindowModuleTagName));
    auto* make = reinterpret_cast<MakeWindowBackend*>(FunctionIn(module, kMakeWindowBackendName));
    if (!tag || std::strcmp(tag(), KENO_WINDOW_TAG) != 0 || !make) throw damaged;
    std::unique_ptr<Backend> window(make(options));
    if (!window) throw damaged;
    return window;
}

}  // namespace keno

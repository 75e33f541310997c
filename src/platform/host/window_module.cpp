#include "platform/host/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace keno {

MakeWindowBackend* LoadWindowModule() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw NoDisplay("cannot find the window's module: " + error.message());
    const std::filesystem::path beside = executable.parent_path() / kWindowModuleFile;
    const std::filesystem::path installed =
        (executable.parent_path() / KENO_WINDOW_MODULE_DIR / kWindowModuleFile).lexically_normal();
    const std::filesystem::path& file = std::filesystem::exists(beside) ? beside : installed;
    // Kept loaded to the end of the process: the backend's code runs until the game ends.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) throw NoDisplay(std::string("cannot load the window: ") + ::dlerror());
    void* entry = ::dlsym(module, kMakeWindowBackendName);
    if (!entry) throw NoDisplay(std::string("cannot load the window: ") + ::dlerror());
    return reinterpret_cast<MakeWindowBackend*>(entry);
}

}  // namespace keno

#include "tools/command_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace qrptool {

namespace {

// The module's path: QRPTOOL_MODULE_FROM_BIN (set by the build, the same in
// the build tree as installed) from the folder of the executable itself,
// links resolved.
std::string ModulePath(const char* module) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
    return (folder / QRPTOOL_MODULE_FROM_BIN / module).lexically_normal().string();
}

} // namespace

int RunInModule(const char* module, const std::string& name, const ToolArgs& tool, int failure) {
    std::string path = ModulePath(module);
    // Functions bound as they are first called, as the executable's own are.
    void* loaded = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (loaded == nullptr)
        return Complain(std::string("cannot load the commands of qrptool: ") + dlerror(), failure);
    auto run = reinterpret_cast<decltype(&QrptoolRunCommand)>(dlsym(loaded, ModuleEntry));
    if (run == nullptr)
        return Complain(path + ": not a module of qrptool (no " + ModuleEntry + ")", failure);
    return run(name.c_str(), tool);
}

} // namespace qrptool

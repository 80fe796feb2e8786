#include "tools/command_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace qrptool {

namespace {

// The module's path: QRPTOOL_MODULE_FROM_BIN (set by the build, the same in
// the build tree as installed) from the folder of the executable itself,
// links resolved.
std::string ModulePath() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
    return (folder / QRPTOOL_MODULE_FROM_BIN / CommandModuleFile).lexically_normal().string();
}

} // namespace

int RunInCommandModule(const std::string& name, const ToolArgs& tool) {
    std::string path = ModulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return Complain(std::string("cannot load the commands of qrptool: ") + dlerror(), ExitFailure);
    auto run = reinterpret_cast<decltype(&QrptoolRunCommand)>(dlsym(module, CommandModuleEntry));
    if (run == nullptr)
        return Fail(path, "not a module of qrptool's commands (no " + std::string(CommandModuleEntry) + ")");
    return run(name.c_str(), tool);
}

} // namespace qrptool

// The commands module's one export: the commands that read or draw reports'
// pages, found by name (command_module.h).

#include "tools/command_module.h"

namespace qrptool {

namespace {

constexpr CommandRunner ModuleRunners[] = {
    {"info", RunInfo},         {"check", RunCheck},   {"extract", RunExtract}, {"copy", RunCopy},
    {"pack", RunPack},         {"unpack", RunUnpack}, {"build", RunBuild},     {"render", RunRender},
    {"text", RunText},         {"find", RunFind},     {"salvage", RunSalvage}, {"print", RunPrint},
    {"printers", RunPrinters}, {"index", RunIndex},
};

} // namespace

extern "C" [[gnu::visibility("default")]] int QrptoolRunCommand(const char* name, const ToolArgs& tool) {
    if (CommandRun run = FindRunner(ModuleRunners, name))
        return run(tool);
    return UsageError(std::string("unknown command ") + name);
}

} // namespace qrptool

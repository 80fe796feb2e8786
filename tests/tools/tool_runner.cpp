/*
 * Runs programs through the shell and reads their output back from files in the test's folder. The
 * file names are fixed, so a later run in the same folder overwrites the earlier output.
 */
#include "tests/tools/tool_runner.h"

#include "tests/support/qrp_builder.h"

#include <cstdlib>
#include <sys/wait.h>

namespace tooltest {

namespace {

std::string ReadText(const std::string& name) {
    auto bytes = qrvtest::ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

ToolRun RunQrptool(const std::string& folder, const std::string& args, const std::string& environment) {
    return RunTool(folder, QRPTOOL_PATH, args, environment);
}

ToolRun RunTool(const std::string& folder, const std::string& program, const std::string& args,
                const std::string& environment) {
    // The time limit turns a qrptool that blocks (on a FIFO, say) into a failure.
    std::string command = "cd '" + folder + "' && " + environment + " timeout -k 10 300 '" + program +
                          "' >qrptool.out 2>qrptool.err </dev/null " + args;
    int raw = std::system(command.c_str());
    ToolRun run;
    // An expired time limit is still an exit, with timeout's own status 124. The -1 is for a shell
    // that was ended by a signal or could not be started.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(folder + "/qrptool.out");
    run.err = ReadText(folder + "/qrptool.err");
    return run;
}

bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Capture(const std::string& folder, const std::string& command) {
    // The redirections bind to the last command of a list or pipeline; earlier parts of a list
    // print elsewhere.
    std::string full = "cd '" + folder + "' && " + command + " >capture.out 2>/dev/null";
    if (std::system(full.c_str()) != 0)
        return "(failed: " + command + ")";
    return ReadText(folder + "/capture.out");
}

} // namespace tooltest

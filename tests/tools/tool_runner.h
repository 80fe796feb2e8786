#pragma once

// Runs the built qrptool in a folder and captures what it prints.

#include <string>

namespace tooltest {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs "qrptool ARGS" (shell words, which may redirect its output anew)
// with folder as the working folder, in the tests' environment changed by
// the shell assignments of `environment` ("QT_QPA_PLATFORM= HOME=/x").
ToolRun RunQrptool(const std::string& folder, const std::string& args, const std::string& environment = "");
// The same with another copy of qrptool.
ToolRun RunTool(const std::string& folder, const std::string& program, const std::string& args,
                const std::string& environment = "");

// Whether a program is on PATH (for checks that use poppler's tools).
bool HaveProgram(const std::string& name);
// Runs a shell command in folder and returns its stdout.
std::string Capture(const std::string& folder, const std::string& command);

} // namespace tooltest

#pragma once

// Keeps a writing command from losing a file: an output that is one of the
// command's inputs (the same file by any name, link or folder, or standard
// output sent into it), or that the user may not write, is refused before
// anything is drawn or written.

#include "tools/report_files.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qrptool {

class OutputGuard {
public:
    // Notes which files the inputs are now; an input that does not exist is
    // left to the command to report.
    explicit OutputGuard(const std::vector<std::string>& inputs);

    // A failure against out when writing it would replace an input or a file
    // this user may not write; nothing when out may be written.
    // StandardOutput stands for the process's standard output.
    std::optional<ToolFailure> Check(const std::string& out) const;

private:
    struct Input {
        std::string name;
        dev_t device;
        ino_t inode;
    };
    const Input* Find(dev_t device, ino_t inode) const;

    std::vector<Input> m_inputs;
};

// ExitOk when out may be written over inputs; else reports why not and
// returns ExitFailure.
int CheckOutputOrFail(const std::vector<std::string>& inputs, const std::string& out);

} // namespace qrptool

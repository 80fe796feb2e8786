#include "tools/output_guard.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qrptool {

OutputGuard::OutputGuard(const std::vector<std::string>& inputs) {
    for (const std::string& name : inputs) {
        struct stat info;
        if (::stat(name.c_str(), &info) == 0)
            m_inputs.push_back({name, info.st_dev, info.st_ino});
    }
}

const OutputGuard::Input* OutputGuard::Find(dev_t device, ino_t inode) const {
    for (const Input& input : m_inputs)
        if (input.device == device && input.inode == inode)
            return &input;
    return nullptr;
}

std::optional<ToolFailure> OutputGuard::Check(const std::string& out) const {
    struct stat info;
    if (out == StandardOutput) {
        // A shell's ">>" can send the output into an input it is still reading.
        if (::fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode))
            if (const Input* input = Find(info.st_dev, info.st_ino))
                return ToolFailure{input->name, "standard output is this input file; nothing was written"};
        return std::nullopt;
    }
    // stat follows every link, so that the file found is the one a write
    // would replace.
    if (::stat(out.c_str(), &info) != 0)
        return std::nullopt;
    if (const Input* input = Find(info.st_dev, info.st_ino))
        return ToolFailure{out, (input->name == out ? std::string("the output is the input file")
                                                    : "the output is the input file " + input->name) +
                                    "; nothing was written"};
    // A file marked read-only is kept as Windows keeps it, from every user,
    // root included.
    if ((info.st_mode & 0222) == 0 || ::access(out.c_str(), W_OK) != 0)
        return ToolFailure{out, "the output file is read-only; nothing was written"};
    return std::nullopt;
}

int CheckOutputOrFail(const std::vector<std::string>& inputs, const std::string& out) {
    auto failure = OutputGuard(inputs).Check(out);
    return failure ? failure->Report() : ExitOk;
}

} // namespace qrptool

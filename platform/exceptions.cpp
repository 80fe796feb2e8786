#include "platform/exceptions.h"

#include <cctype>
#include <cstring>

namespace platform {

std::string Messages::Format(const char* message, const std::string& argument) {
    std::string text(message);
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

std::string Messages::Reason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

EReadError::EReadError() : EStreamError(Messages::StreamRead) {}
EWriteError::EWriteError() : EStreamError(Messages::StreamWrite) {}
EFOpenError::EFOpenError(const std::string& fileName)
    : EStreamError(Messages::Format(Messages::FileOpen, fileName)) {}
EFCreateError::EFCreateError(const std::string& fileName)
    : EStreamError(Messages::Format(Messages::FileCreate, fileName)) {}
EInvalidGraphic::EInvalidGraphic() : Exception(Messages::InvalidMetafile) {}

} // namespace platform

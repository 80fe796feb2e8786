#include "platform/exceptions.h"

std::string Messages::Format(const char* message, const std::string& argument) {
    std::string text(message);
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

EReadError::EReadError() : EStreamError(Messages::StreamRead) {}
EWriteError::EWriteError() : EStreamError(Messages::StreamWrite) {}
EFOpenError::EFOpenError(const std::string& fileName)
    : EStreamError(Messages::Format(Messages::FileOpen, fileName)) {}
EFCreateError::EFCreateError(const std::string& fileName)
    : EStreamError(Messages::Format(Messages::FileCreate, fileName)) {}
EInvalidGraphic::EInvalidGraphic() : Exception(Messages::InvalidMetafile) {}

/*
 * Builds the texts that the exception classes carry. Format translates a message before filling in
 * its arguments, so the placeholders must survive translation.
 */
#include "platform/exceptions.h"

#include <cctype>
#include <cstring>

namespace platform {

std::string Messages::Format(const char* message, std::initializer_list<std::string> arguments) {
    std::string text = TranslatedMessage("platform::Messages", message);
    size_t at = 0;
    for (const std::string& argument : arguments) {
        at = text.find("%s", at);
        // Surplus arguments are dropped; surplus placeholders stay in the text.
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        // Skips the inserted text, so a file named "%s.txt" is not filled in again by the next
        // argument.
        at += argument.size();
    }
    return text;
}

std::string Messages::Format(const char* message, const std::string& argument) {
    return Format(message, {argument});
}

std::string Messages::Reason(int error) {
    std::string text = std::strerror(error);
    // The cast matters because tolower is undefined for negative char values.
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

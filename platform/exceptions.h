#pragma once

#include "platform/message_translation.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace platform {

// The exception hierarchy of the viewer. Every error a user can meet is one of
// these; the message is shown as it stands in the application's error box.

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Errors of the report units ("QRPrinter not ready", "Illegal call to NewPage").
class EQRError : public Exception {
public:
    using Exception::Exception;
};

// Stream errors: a short ReadBuffer/WriteBuffer, and the file errors below.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    EReadError();
};

class EWriteError : public EStreamError {
public:
    EWriteError();
};

class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(const std::string& fileName);
};

class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(const std::string& fileName);
};

// Raised by the metafile loader for bytes that are not an enhanced metafile.
class EInvalidGraphic : public Exception {
public:
    EInvalidGraphic();
};

// Raised by the printer device for requests the printing system refuses.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// The system's own messages stand as they are; those the viewer adds are
// marked for its catalogues and spoken in the installed translator's
// language (platform/message_translation.h) when Format fills them in.
namespace Messages {
inline constexpr const char* StreamRead = "Stream read error";
inline constexpr const char* StreamWrite = "Stream write error";
inline constexpr const char* FileOpen = "Cannot open file %s";
inline constexpr const char* FileCreate = "Cannot create file %s";
inline constexpr const char* FileWrite = QT_TRANSLATE_NOOP("platform::Messages", "Cannot write file %s");
// Followed by the reason in brackets: "(no space left on device)".
inline constexpr const char* TempFileWrite =
    QT_TRANSLATE_NOOP("platform::Messages", "Cannot write temporary file %s");
inline constexpr const char* InvalidMetafile = "Metafile is not valid";
// A page of a saved report whose record cannot be reached or does not hold
// together (links, page number, length); %s is the page number.
inline constexpr const char* PageDamaged =
    QT_TRANSLATE_NOOP("platform::Messages", "Page %s is missing or damaged");
inline constexpr const char* NoPageStream =
    QT_TRANSLATE_NOOP("platform::Messages", "No page stream is attached");
// A saved report whose header gives a page count below zero: the file name,
// then the count.
inline constexpr const char* NegativePageTotal = QT_TRANSLATE_NOOP(
    "platform::Messages", "Report file %s is damaged: its header gives a negative page count (%s)");
inline constexpr const char* QRPrinterNotReady = "QRPrinter not ready";
inline constexpr const char* IllegalNewPage = "Illegal call to NewPage";

// The message in the installed translator's language, each "%s" in turn
// replaced with the next argument.
std::string Format(const char* message, std::initializer_list<std::string> arguments);
std::string Format(const char* message, const std::string& argument);
// The system's text for an error number, as it reads inside a sentence
// ("no space left on device").
std::string Reason(int error);
} // namespace Messages

} // namespace platform

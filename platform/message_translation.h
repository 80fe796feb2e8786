#pragma once

#include <string>

// The layers without Qt write their messages in English and mark each with
// QT_TRANSLATE_NOOP, so that lupdate finds it; a program that speaks another
// language installs a translator for them at start (the viewer does, through
// its catalogues). Without one every message reads as written.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace platform {

using MessageTranslator = std::string (*)(const char* context, const char* text);

// Set once at start, before any thread that may raise an error runs.
void SetMessageTranslator(MessageTranslator translator);
// The text in the installed translator's language, or as written.
std::string TranslatedMessage(const char* context, const char* text);

} // namespace platform

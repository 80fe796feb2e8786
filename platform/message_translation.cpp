/*
 * Keeps one process-wide translator pointer, swapped atomically, through which messages pass.
 */
#include "platform/message_translation.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<MessageTranslator> g_translator{nullptr};
} // namespace

void SetMessageTranslator(MessageTranslator translator) {
    g_translator.store(translator);
}

std::string TranslatedMessage(const char* context, const char* text) {
    // Loaded once, so the pointer tested is the pointer called.
    const MessageTranslator translator = g_translator.load();
    return translator != nullptr ? translator(context, text) : std::string(text);
}

} // namespace platform

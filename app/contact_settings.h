#pragma once

namespace app {

// The maker's and the consultants' contact details, shown in the About and
// product windows and used as link targets there; the preview window shows
// the site as its first status text. Addresses carry no scheme: the windows
// add "http://", "mailto:" or "callto:" when a link is opened.
//
// Plain UTF-8 constants with no dependencies, so any layer may include them.
// The values are placeholders of this project (reserved example domains and
// made-up names and numbers), short enough for the places the windows keep
// for them.
namespace ContactSettings {

inline constexpr const char* MakerName = "Corvanta Sistemas Ltda.";
inline constexpr const char* MakerSite = "www.corvanta.example.com";
inline constexpr const char* ProductPage = "www.corvanta.example.com/fidelidade";

inline constexpr const char* DeveloperName = "Fulano";
inline constexpr const char* DeveloperMail = "dev@example.com";
inline constexpr const char* DeveloperPhone = "(00) 5555-0101";

inline constexpr const char* SupportName = "Beltrano";
inline constexpr const char* SupportMail = "suporte@example.com";
inline constexpr const char* SupportPhone = "(00) 5555-0102";

inline constexpr const char* OfficePhone = "(00) 5555-0100";
inline constexpr const char* MessengerAddress = "contato@example.org";
inline constexpr const char* CallAddress = "corvanta.exemplo";

} // namespace ContactSettings

} // namespace app

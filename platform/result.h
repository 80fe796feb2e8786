#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// A small error-or-value type for parsers (std::expected is out of reach of
// the clang that builds the fuzz targets). Parsers return Result<T> and pass
// errors up with TRY; the public load boundaries turn them into exceptions.

enum class ErrorKind { Truncated, Malformed, Unsupported, Internal };

struct ParseError {
    ErrorKind kind = ErrorKind::Malformed;
    std::string what;
    uint64_t offset = 0;     // byte offset in the data being parsed
    uint32_t recordType = 0; // the record being parsed, 0 when none
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(ParseError error) : m_data(std::move(error)) {}

    bool Ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(m_data); }
    const T& Value() const { return std::get<0>(m_data); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    const ParseError& Error() const { return std::get<1>(m_data); }
    ParseError ReleaseError() { return std::move(std::get<1>(m_data)); }

private:
    std::variant<T, ParseError> m_data;
};

struct Unit {};
using Status = Result<Unit>;
inline Status Ok() {
    return Unit{};
}

inline ParseError MakeError(ErrorKind kind, std::string what, uint64_t offset = 0, uint32_t recordType = 0) {
    return ParseError{kind, std::move(what), offset, recordType};
}

} // namespace platform

// Evaluates a Result expression; on error returns the error from the
// enclosing function, otherwise yields the value.
#define TRY(expr)                                                                                            \
    ({                                                                                                       \
        auto _tryResult = (expr);                                                                            \
        if (!_tryResult.Ok())                                                                                \
            return _tryResult.ReleaseError();                                                                \
        std::move(_tryResult.Value());                                                                       \
    })

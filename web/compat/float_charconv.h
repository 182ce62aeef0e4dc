// Floating-point std::to_chars and std::from_chars for emscripten 3.1.6,
// whose C++ library has only the integer ones (web builds only; included
// into every source by cmake/Web.cmake). Printing follows printf, which the
// standard defines them by; the plain form prints the shortest text that
// reads back to the same value.
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {
namespace wk_compat {

template <class T>
T Read(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, end);
    else return std::strtod(text, end);
}

template <class T>
to_chars_result Print(char* first, char* last, T value, const char* format, int precision) {
    int n = std::snprintf(first, static_cast<size_t>(last - first), format, precision, static_cast<double>(value));
    if (n < 0 || n >= last - first) return {last, errc::value_too_large};
    return {first + n, errc{}};
}

template <class T>
to_chars_result Shortest(char* first, char* last, T value) {
    char buffer[64];
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int p = 1; p <= most; ++p) {
        std::snprintf(buffer, sizeof buffer, "%.*g", p, static_cast<double>(value));
        if (Read<T>(buffer, nullptr) == value || p == most) return Print(first, last, value, "%.*g", p);
    }
    return {last, errc::value_too_large};
}

inline const char* Format(chars_format format) {
    switch (format) {
        case chars_format::fixed: return "%.*f";
        case chars_format::scientific: return "%.*e";
        default: return "%.*g";
    }
}

// As from_chars: no leading blank or '+', no hexadecimal prefix; the value is
// left alone when the text is no number or out of range.
template <class T>
from_chars_result Parse(const char* first, const char* last, T& value) {
    std::string text(first, last);
    size_t lead = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= lead || text[lead] == ' ' || text[lead] == '+' || text[lead] == '\t' || text[lead] == '-')
        return {first, errc::invalid_argument};
    if (text.size() > lead + 1 && text[lead] == '0' && (text[lead + 1] == 'x' || text[lead + 1] == 'X'))
        text.resize(lead + 1);
    char* end = nullptr;
    errno = 0;
    T read = Read<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc{}};
}

}  // namespace wk_compat

inline to_chars_result to_chars(char* first, char* last, float value) { return wk_compat::Shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return wk_compat::Shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return wk_compat::Print(first, last, value, wk_compat::Format(format), precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return wk_compat::Print(first, last, value, wk_compat::Format(format), precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value, chars_format = chars_format::general) {
    return wk_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value, chars_format = chars_format::general) {
    return wk_compat::Parse(first, last, value);
}

}  // namespace std

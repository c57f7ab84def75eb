#include "platform/settings/ProfileStore.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

std::string ProfileSectionPath(const std::string& section)
{
    std::string path = section;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

std::optional<int> ParseProfileInt(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

std::string FormatProfileInt(int value)
{
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string FormatProfileDouble(double value)
{
    // Fixed notation with six decimals is "%f"; std::to_chars never consults the locale. The
    // buffer holds the longest double (309 integer digits) with its sign and decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

double ParseProfileDouble(const std::string& text)
{
    // strtod_l with a locale of our own: the "C" rules whatever LC_NUMERIC the program runs in.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return ::strtod_l(text.c_str(), nullptr, cLocale);
}

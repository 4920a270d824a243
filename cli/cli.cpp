#include "cli.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace norix::cli {

std::optional<NumberLocale> LocaleFromArguments(const Arguments& args, std::ostream& err) {
    if (const auto decimal = OptionValue(args, "--decimal")) {
        if (*decimal == ",")
            return NumberLocale::comma();
        if (*decimal == ".")
            return NumberLocale::point();
        err << "norix-cli: --decimal takes \",\" or \".\", not \"" << *decimal << "\"\n";
        return std::nullopt;
    }
    std::setlocale(LC_NUMERIC, "");
    const std::lconv* conventions = std::localeconv();
    NumberLocale locale = NumberLocale::point();
    if (conventions && conventions->decimal_point && conventions->decimal_point[0] == ',')
        locale = NumberLocale::comma();
    std::setlocale(LC_NUMERIC, "C");
    return locale;
}

std::optional<std::string> OptionValue(const Arguments& args, std::string_view name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return args[i + 1];
    return std::nullopt;
}

bool HasFlag(const Arguments& args, std::string_view name) {
    for (const auto& arg : args)
        if (arg == name)
            return true;
    return false;
}

std::optional<std::string> FirstPositional(const Arguments& args,
                                           const std::vector<std::string_view>& optionsWithValue) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool takesValue = false;
        for (auto option : optionsWithValue)
            takesValue = takesValue || arg == option;
        if (takesValue) {
            ++i;
            continue;
        }
        if (arg.rfind("--", 0) == 0)
            continue;
        return arg;
    }
    return std::nullopt;
}

void JsonWriter::flush() {
    if (m_text.empty())
        return;
    m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
    m_text.clear();
}

void JsonWriter::newline() {
    if (m_compact)
        return;
    m_text += '\n';
    m_text.append(static_cast<std::size_t>(m_depth) * 2, ' ');
}

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasItems.empty()) {
        if (m_hasItems.back())
            m_text += ',';
        m_hasItems.back() = true;
        newline();
    }
}

void JsonWriter::beginObject() {
    separate();
    m_text += '{';
    m_hasItems.push_back(false);
    ++m_depth;
}

void JsonWriter::endObject() {
    --m_depth;
    const bool had = m_hasItems.back();
    m_hasItems.pop_back();
    if (had)
        newline();
    m_text += '}';
    if (m_hasItems.empty()) {
        m_text += '\n';
        flush();
    }
}

void JsonWriter::beginArray() {
    separate();
    m_text += '[';
    m_hasItems.push_back(false);
    ++m_depth;
}

void JsonWriter::endArray() {
    --m_depth;
    const bool had = m_hasItems.back();
    m_hasItems.pop_back();
    if (had)
        newline();
    m_text += ']';
    if (m_hasItems.empty())
        flush();
}

void JsonWriter::key(std::string_view name) {
    separate();
    writeString(name);
    m_text += m_compact ? ":" : ": ";
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text) {
    separate();
    writeString(text);
}

void JsonWriter::writeString(std::string_view text) {
    m_text += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            m_text += "\\\"";
            break;
        case '\\':
            m_text += "\\\\";
            break;
        case '\n':
            m_text += "\\n";
            break;
        case '\r':
            m_text += "\\r";
            break;
        case '\t':
            m_text += "\\t";
            break;
        default:
            if (c < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                m_text += "\\u00";
                m_text += hex[c >> 4];
                m_text += hex[c & 0xf];
            } else {
                m_text += static_cast<char>(c);
            }
        }
    }
    m_text += '"';
}

// 17 significant digits in the shortest of fixed and exponent form, as
// printf's %.17g writes them: every double reads back to itself.
void JsonWriter::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        m_text += "null";
        return;
    }
    char buffer[40];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 17).ptr;
    m_text.append(buffer, end);
}

void JsonWriter::value(int number) {
    separate();
    char buffer[16];
    m_text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

void JsonWriter::value(bool flag) {
    separate();
    m_text += flag ? "true" : "false";
}

void JsonWriter::null() {
    separate();
    m_text += "null";
}

} // namespace norix::cli

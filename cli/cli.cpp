#include "cli.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <ostream>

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

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasItems.empty()) {
        if (m_hasItems.back())
            m_out << ',';
        m_hasItems.back() = true;
        m_out << '\n' << std::string(static_cast<std::size_t>(m_depth) * 2, ' ');
    }
}

void JsonWriter::beginObject() {
    separate();
    m_out << '{';
    m_hasItems.push_back(false);
    ++m_depth;
}

void JsonWriter::endObject() {
    --m_depth;
    const bool had = m_hasItems.back();
    m_hasItems.pop_back();
    if (had)
        m_out << '\n' << std::string(static_cast<std::size_t>(m_depth) * 2, ' ');
    m_out << '}';
    if (m_hasItems.empty())
        m_out << '\n';
}

void JsonWriter::beginArray() {
    separate();
    m_out << '[';
    m_hasItems.push_back(false);
    ++m_depth;
}

void JsonWriter::endArray() {
    --m_depth;
    const bool had = m_hasItems.back();
    m_hasItems.pop_back();
    if (had)
        m_out << '\n' << std::string(static_cast<std::size_t>(m_depth) * 2, ' ');
    m_out << ']';
}

void JsonWriter::key(std::string_view name) {
    separate();
    writeString(name);
    m_out << ": ";
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text) {
    separate();
    writeString(text);
}

void JsonWriter::writeString(std::string_view text) {
    m_out << '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"': m_out << "\\\""; break;
        case '\\': m_out << "\\\\"; break;
        case '\n': m_out << "\\n"; break;
        case '\r': m_out << "\\r"; break;
        case '\t': m_out << "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                m_out << buffer;
            } else {
                m_out << static_cast<char>(c);
            }
        }
    }
    m_out << '"';
}

void JsonWriter::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        m_out << "null";
        return;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    m_out << buffer;
}

void JsonWriter::value(int number) {
    separate();
    m_out << number;
}

void JsonWriter::value(bool flag) {
    separate();
    m_out << (flag ? "true" : "false");
}

void JsonWriter::null() {
    separate();
    m_out << "null";
}

} // namespace norix::cli

#pragma once
// The JSON writer of norix-cli's documents. Each number is written in the
// shortest form that reads back to the same double; texts are UTF-8, with
// each byte that is no valid UTF-8 read as Windows-1252 (the code page of
// project files), so that a strict parser takes every document.

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace norix::cli {

// The caller nests begin/end calls properly; commas are placed
// automatically. The document is built in memory and reaches `out` in one
// write when its outermost value ends (or when the writer goes). Compact
// puts the whole document on one line, for JSON Lines.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out, bool compact = false);
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(double number); // null when not finite
    void value(int number);
    void value(bool flag);
    void null();
    // An array of numbers (a chart point, a sweep point), written as
    // beginArray(), value() for each and endArray() would write it.
    void numbers(std::initializer_list<double> values);

private:
    // Room for `count` more characters at the end of the document. Called
    // for every piece written, so the common case is inline.
    char* room(std::size_t count) {
        if (m_size + count > m_text.size())
            grow(count);
        return m_text.data() + m_size;
    }
    void grow(std::size_t count);
    void put(char c) { *room(1) = c, ++m_size; }
    void put(std::string_view text);
    void separate();
    void newline();
    void appendNumber(double number);
    void writeString(std::string_view text);
    void flush();
    std::ostream& m_out;
    // The document so far: its first m_size characters. Written through
    // pointers, as appending to the string one piece at a time costs more
    // than the numbers' conversion.
    std::string m_text;
    std::size_t m_size = 0;
    bool m_compact = false;
    // Per open object or array: whether it holds an item yet.
    std::vector<bool> m_hasItems;
    bool m_afterKey = false;
    int m_depth = 0;
};

} // namespace norix::cli

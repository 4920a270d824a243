// The JSON writer: numbers as printf's %.17g writes them (the texts scripts
// have read so far), the pretty and the one-line form, and one write.

#include "cli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace norix::cli {
namespace {

TEST(JsonWriter, NumbersReadAsPrintfWroteThem) {
    for (double value :
         {0.0, -0.0, 1.0, 0.1, 1e-05, 593.616780508098, 0.00513, 1e21, 1e-300, -2.5e-7,
          123456789012345678.0, 1.0 / 3, 4.9e-324, std::numeric_limits<double>::max()}) {
        std::ostringstream out;
        {
            JsonWriter json(out);
            json.beginArray();
            json.value(value);
            json.endArray();
        }
        char expected[48];
        std::snprintf(expected, sizeof expected, "[\n  %.17g\n]", value);
        EXPECT_EQ(out.str(), expected) << value;
    }
    std::ostringstream out;
    {
        JsonWriter json(out, true);
        json.beginArray();
        json.value(std::nan(""));
        json.value(-7);
        json.endArray();
    }
    EXPECT_EQ(out.str(), "[null,-7]");
}

TEST(JsonWriter, CompactIsOneLineAndPrettyIndents) {
    const auto write = [](bool compact) {
        std::ostringstream out;
        JsonWriter json(out, compact);
        json.beginObject();
        json.key("file");
        json.value("a \"b\".sro\n");
        json.key("points");
        json.beginArray();
        json.beginArray();
        json.value(1);
        json.value(true);
        json.endArray();
        json.endArray();
        json.key("none");
        json.beginObject();
        json.endObject();
        json.endObject();
        return out.str();
    };
    EXPECT_EQ(write(true), "{\"file\":\"a \\\"b\\\".sro\\n\",\"points\":[[1,true]],\"none\":{}}\n");
    EXPECT_EQ(write(false), "{\n  \"file\": \"a \\\"b\\\".sro\\n\",\n  \"points\": [\n    [\n"
                            "      1,\n      true\n    ]\n  ],\n  \"none\": {}\n}\n");
}

// The document reaches the stream whole, when its outermost value ends.
TEST(JsonWriter, WritesTheDocumentOnceItEnds) {
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("x");
    json.value(1);
    EXPECT_EQ(out.str(), "");
    json.endObject();
    EXPECT_EQ(out.str(), "{\n  \"x\": 1\n}\n");
}

} // namespace
} // namespace norix::cli

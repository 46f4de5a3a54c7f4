// Reading the files the game is pointed at: devices, pipes and huge files are refused with a reason
// instead of hanging the game or filling memory; JSON problems come back with their place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/FileRead.h"
#include "platform/core/JsonText.h"
#include "support/TempAssets.h"

using namespace tr;

TEST(FileReadTest, OnlyRegularFilesWithinTheLimitAreRead) {
    test::TempDir dir;
    dir.write("ok.txt", "hello");
    dir.write("big.txt", std::string(2048, 'x'));
    std::filesystem::create_directories(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0644), 0);
    struct Case {
        std::filesystem::path path;
        FileReadStatus status;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {dir.path() / "ok.txt", FileReadStatus::Ok, ""},
        {dir.path() / "missing.txt", FileReadStatus::Missing, "does not exist"},
        {dir.path() / "folder", FileReadStatus::NotRegular, "is not a regular file"},
        {dir.path() / "pipe", FileReadStatus::NotRegular, "is not a regular file"}, // would wait for a writer
        {"/dev/zero", FileReadStatus::NotRegular, "is not a regular file"},         // would never end
        {dir.path() / "big.txt", FileReadStatus::TooLarge, "is larger than 1 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string text = "stale";
        const FileReadResult r = readWholeFile(c.path, 1024, text);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(text, c.status == FileReadStatus::Ok ? "hello" : "");
    }
}

// The same tree: the same kind of value at every place (an unsigned 1 is not a signed 1 here),
// doubles equal to the bit, objects with the same keys.
bool sameTree(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.is_array() || a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if ((a.is_object() && i.key() != j.key()) || !sameTree(*i, *j)) return false;
        return true;
    }
    return a == b;
}

// Whichever reader reads the text, the values are the ones nlohmann itself makes: the same kind of
// number (unsigned, signed, double) and the same double to the last bit.
TEST(JsonTextTest, ValuesAreTheOnesNlohmannMakes) {
    const std::vector<std::string> texts = {
        "[0, -0, 1, -1, 4294967295, 4294967296, -2147483649, 9223372036854775807, -9223372036854775808]",
        "[18446744073709551615, 18446744073709551616, -9223372036854775809, 123456789012345678901234567890]",
        "[0.0, -0.0, 1.0, 1e2, 1E-2, 0.1, 2.2250738585072011e-308, 5e-324, 1.7976931348623157e308]",
        "[0.30000000000000004, 3.141592653589793238462643383279, "
        "1.00000000000000011102230246251565404236316680908203125]",
        R"({"b": 1, "a": {"b": [true, false, null]}, "b": 2, "s": "caf\u00e9 \ud83d\ude00 tab\t"})",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "{\"text\": \"d\xC3\xA9j\xC3\xA0 vu\"}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json ours;
        ASSERT_EQ(parseJsonText(text, ours), "");
        const nlohmann::json theirs = nlohmann::json::parse(text);
        EXPECT_TRUE(sameTree(ours, theirs)) << ours.dump() << "\n" << theirs.dump();
    }
    // What nlohmann refuses is refused, whoever reads first.
    for (const std::string text : {"[\"\\udc00\"]", "[\"\xC3\x28\"]", "[1,]", "{\"a\" 1}", "[01]", "[1] 2"}) {
        nlohmann::json j;
        EXPECT_NE(parseJsonText(text, j), "") << text;
    }
}

// Every file the game ships reads to the values nlohmann makes of it.
TEST(JsonTextTest, ShippedFilesReadAsNlohmannReadsThem) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TRAPRIDE_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        nlohmann::json ours;
        ASSERT_EQ(parseJsonText(text, ours), "") << entry.path();
        EXPECT_TRUE(sameTree(ours, nlohmann::json::parse(text))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 100u);
}

TEST(JsonTextTest, SpacingChangesNothingButStringsKeepTheirs) {
    nlohmann::json spaced, tight;
    ASSERT_EQ(parseJsonText(" {\r\n\t\"a b\" : [ 1 , -2.5e1 ,\ttrue , null ] ,\n \"s\": \" x\\\" \\n \" } ",
                            spaced),
              "");
    ASSERT_EQ(parseJsonText(R"({"a b":[1,-2.5e1,true,null],"s":" x\" \n "})", tight), "");
    EXPECT_EQ(spaced, tight);
    EXPECT_EQ(spaced["s"], " x\" \n ");
}

TEST(JsonTextTest, ProblemsComeWithTheirLineAndColumn) {
    struct Case {
        std::string text;
        std::string problem; // empty: parses
    };
    const std::vector<Case> cases = {
        {"{\"a\": [1, 2.5e3, -0.1, 1e-400]}", ""},
        {"{\n  \"a\": 1,\n  \"b\": \n}", "line 4, column 1: syntax error"},
        {"{\"a\": \"unterminated", "line 1, column 20: syntax error"},
        {"{\n  \"count\": 1e309\n}", "line 2, column 12: the number 1e309 is too large"},
        {"[-1e400]", "line 1, column 2: the number -1e400 is too large"},
        {"{\"s\": \"1e309 in a string is text\"}", ""},
        {"{\"s\": \"a \\\" [[[ quoted bracket\"}", ""},
        {std::string(200, '[') + std::string(200, ']'), ""},
        {std::string(201, '[') + std::string(201, ']'),
         "line 1, column 201: nested more than 200 levels deep"},
        {"{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "line 1, column 209: nested more than 200 levels deep"},
        // Spaces between tokens are dropped before parsing, but never where they part two words.
        {"[1 2]", "line 1, column 4: syntax error"},
        {"[\n  true\n  false\n]", "line 3, column 7: syntax error"},
        {"{\"a\":\n\n  \"b\" \"c\"}", "line 3, column 9: syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        nlohmann::json j;
        const std::string problem = parseJsonText(c.text, j);
        if (c.problem.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << problem;
    }
}

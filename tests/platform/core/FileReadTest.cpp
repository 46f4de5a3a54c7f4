// Reading the files the game is pointed at: devices, pipes and huge files are refused with a reason
// instead of hanging the game or filling memory; JSON problems come back with their place.
#include <gtest/gtest.h>

#include <fstream>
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

// The test program registers the engine's and the game's types the way the game does at start.
//
// --all-skipped-status=N: when every test the run chose skipped itself, exit with N instead of 0,
// so a runner that starts one process per test suite can tell such a suite from a passed one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Registration.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int allSkippedStatus = 0;
    constexpr std::string_view skippedFlag = "--all-skipped-status=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, skippedFlag.size()) == skippedFlag) {
            const std::string value(arg.substr(skippedFlag.size()));
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > 255) {
                std::fprintf(stderr, "trapride_tests: %s: a whole number from 1 to 255 is needed\n", argv[i]);
                return 1;
            }
            allSkippedStatus = int(n);
        } else {
            std::fprintf(stderr, "trapride_tests: unknown option '%s'\n", argv[i]);
            return 1;
        }
    }
    std::string error;
    if (!tr::registerTypesOnce(error)) {
        std::fprintf(stderr, "trapride_tests: %s\n", error.c_str());
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (status == 0 && allSkippedStatus && run.skipped_test_count() > 0 && run.successful_test_count() == 0 &&
        run.failed_test_count() == 0)
        return allSkippedStatus;
    return status;
}

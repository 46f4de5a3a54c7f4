// The test program registers the engine's and the game's types the way the game does at start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Registration.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    if (!tr::registerTypesOnce(error)) {
        std::fprintf(stderr, "trapride_tests: %s\n", error.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}

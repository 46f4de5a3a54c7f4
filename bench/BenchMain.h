#pragma once
// The main of a benchmark program that plays the game's own content: the game's behaviour types
// registered first (templates and scenes name them), then every benchmark run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/Registration.h"

namespace bench {

inline int runBenchmarks(int argc, char** argv) {
    std::string error;
    if (!tr::registerTypesOnce(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "styles/StyleLibrary.h"

// The benchmark main of every program that builds styles: the catalogue comes from the
// files, as in the program.
int main(int argc, char** argv) {
    auto library = std::make_shared<tonkura::CStyleLibrary>();
    (void)library->LoadShipped({TONKURA_SHIPPED_STYLES});
    for (const tonkura::Report& problem : library->problems()) std::fprintf(stderr, "%s\n", problem.Line().c_str());
    tonkura::InstallStyleLibrary(std::move(library));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

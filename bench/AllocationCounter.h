// Counts the heap allocations of a benchmark program (it replaces the global operator new and
// delete; link it into that program only) and, on request, where they come from.
//
// Call sites: with SLINGBALL_ALLOC_SITES=N in the environment every counted allocation also
// records its stack, and PrintSites lists the N stacks that allocated most, as the chain of the
// program's own functions (innermost first), e.g.
//   SLINGBALL_ALLOC_SITES=15 build/release/bench/bench_frame --benchmark_filter=Allocations
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

namespace bench {

struct AllocationCount {
    int64_t allocations = 0;
    int64_t bytes = 0;
};

// The return addresses of one allocation's stack, innermost first (unused slots null).
using AllocationStack = std::array<void*, 16>;
// How many allocations each stack made.
using AllocationSites = std::map<AllocationStack, int64_t>;

// Starts counting (from zero) the allocations of the program, on every thread.
void StartCountingAllocations();
// Stops counting; returns what was counted since the start.
AllocationCount StopCountingAllocations();

// The stacks to list (SLINGBALL_ALLOC_SITES), 0 when call sites are not recorded.
int AllocationSitesWanted();
// Moves the stacks recorded since the last start into `into`.
void TakeAllocationSites(AllocationSites& into);
// Prints the `top` stacks of `sites` that allocated most to `out`, under `title`.
void PrintAllocationSites(const AllocationSites& sites, const char* title, int top, FILE* out);

}  // namespace bench

/*
 * Routes the global operator new through a counter that is active between a start and a stop, and
 * optionally tallies the call stack of each counted allocation in a shared map. Callers start, run
 * the measured code, stop, and then take the stacks into a map of their own. Printing turns raw
 * addresses into function names, first from the dynamic symbols and then from an addr2line child
 * process, and merges stacks that read the same. Names are resolved only at that point, so
 * recording stores bare addresses.
 */
#include "bench/AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

extern char** environ;

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gBytes{0};

// Recording a stack allocates itself: those allocations are neither counted nor recorded.
thread_local bool tRecording = false;
std::mutex gSitesMutex;
bench::AllocationSites* gSites = nullptr;  // made on the first start with sites wanted

// Unset, non-numeric and negative values all give 0, which leaves site recording off.
int SitesWantedFromEnvironment() {
    const char* value = std::getenv("SLINGBALL_ALLOC_SITES");
    return value ? std::max(0, std::atoi(value)) : 0;
}

void RecordSite() {
    // Zeroed because the whole array is the map key: leftover values in unused slots would split
    // equal stacks into separate entries.
    bench::AllocationStack stack{};
    backtrace(stack.data(), static_cast<int>(stack.size()));
    // Inserting into the map calls operator new while gSitesMutex is held. Without this flag that
    // call would come back here and lock the same mutex again on the same thread.
    tRecording = true;
    {
        std::lock_guard lock(gSitesMutex);
        if (gSites) ++(*gSites)[stack];
    }
    tRecording = false;
}

void* CountedAllocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed) && !tRecording) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        gBytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
        if (gSites) RecordSite();
    }
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte. It is still counted as 0 bytes.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
// Memory from CountedAllocate comes from malloc, so every replaced delete has to hand it to free.
// Null is accepted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {
namespace {

// "ns::Type<int>::Method(int, float) const" -> "ns::Type::Method": short enough to read.
std::string Readable(std::string name) {
    if (name.ends_with(" const")) name.resize(name.size() - 6);
    // Cuts the parameter list by matching brackets from the end, so nested ones go with it:
    // "f(void (*)(int))" becomes "f".
    if (!name.empty() && name.back() == ')') {
        int depth = 0;
        for (size_t i = name.size(); i-- > 0;) {
            if (name[i] == ')') ++depth;
            if (name[i] == '(' && --depth == 0) {
                name.resize(i);
                break;
            }
        }
    }
    // A name that arrives as "A::operator()" without parameters has just lost its own brackets to
    // the cut above.
    if (name.ends_with("operator")) name += "()";
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // A bracket directly after the word "operator" belongs to the name, so "operator<" opens
        // no template list.
        const bool op = i >= 8 && name.compare(i - 8, 8, "operator") == 0;
        if (name[i] == '<' && !op) ++depth;
        // Appending between the two depth changes drops both brackets along with their contents:
        // "A<int>::B" becomes "A::B".
        if (depth == 0) out += name[i];
        if (name[i] == '>' && !op && depth > 0) --depth;
    }
    return out;
}

// Frames of the standard library, the JSON library, the allocator and this counter.
bool LibraryFrame(const std::string& name) {
    std::string_view n = name;
    // A function template's name starts with its return type.
    if (size_t space = n.find(' '); space != std::string_view::npos && space < n.find("::"))
        n.remove_prefix(space + 1);
    for (const char* prefix :
         {"std::", "__gnu_cxx::", "nlohmann::", "operator new", "decltype", "__", "??"})
        if (n.starts_with(prefix)) return true;
    // Searched for anywhere, because the unnamed namespace puts its own text in front of this name
    // and a prefix test would miss it.
    return n.find("CountedAllocate") != std::string_view::npos;
}

std::string Demangled(const char* symbol) {
    int status = 0;
    // The returned buffer is malloc'd and must be freed here. A plain C name such as "main" does
    // not demangle and is used as it stands.
    char* name = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? Readable(name) : symbol;
    std::free(name);
    return out;
}

// Where addr2line looks `address` up: the offset into a position-independent object, the
// address itself in a fixed-position executable.
uintptr_t FileAddress(void* address) {
    Dl_info info{};
    dladdr(address, &info);
    const auto* header = static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    // With an object loaded at 0x7f0000000000, address 0x7f0000001234 gives 0x1234. If dladdr
    // finds nothing, the zeroed info leaves header null and the address is returned unchanged.
    return header && header->e_type == ET_DYN ? at - reinterpret_cast<uintptr_t>(header) : at;
}

// The function names at `address`, innermost (inlined) first, through addr2line for the
// object file that holds it; the dynamic symbol where there is no debug information.
class Symbolizer {
public:
    explicit Symbolizer(const std::vector<void*>& addresses) {
        // Grouped by object file so that addr2line runs once per file instead of once per address.
        std::unordered_map<std::string, std::vector<void*>> byFile;
        for (void* address : addresses) {
            Dl_info info{};
            if (!dladdr(address, &info) || !info.dli_fname) continue;
            byFile[info.dli_fname].push_back(address);
            // Stored first as the fallback; Resolve overwrites it where addr2line knows the
            // function.
            if (info.dli_sname) mNames[address] = {Demangled(info.dli_sname)};
        }
        for (auto& [file, list] : byFile) Resolve(file, list);
    }

    const std::vector<std::string>& NamesAt(void* address) const {
        static const std::vector<std::string> kNone;
        auto it = mNames.find(address);
        return it == mNames.end() ? kNone : it->second;
    }

private:
    void Resolve(const std::string& file, const std::vector<void*>& list) {
        std::string path =
            file.empty() || file.find('/') == std::string::npos ? "/proc/self/exe" : file;
        char inputName[] = "/tmp/slingball-alloc-sites.XXXXXX";
        int input = mkstemp(inputName);
        if (input < 0) return;
        {
            // Closing this stream at the end of the block flushes the addresses before the child
            // reads them. It opens the file separately, so `input` still stands at offset 0.
            std::ofstream addresses(inputName);
            // A return address points after its call; the call is one byte back.
            for (void* address : list)
                addresses << std::hex << "0x" << FileAddress(address) - 1 << '\n';
        }
        std::string output = RunAddr2line(path, input);
        close(input);
        unlink(inputName);
        // Blocks of "0x<address>", then name and place lines of each inlined function.
        size_t next = 0;
        std::vector<std::string> names;
        auto flush = [&] {
            if (next > 0 && !names.empty() && names.front() != "??") mNames[list[next - 1]] = names;
            names.clear();
        };
        size_t line = 0;
        for (size_t pos = 0; pos < output.size();) {
            size_t end = output.find('\n', pos);
            if (end == std::string::npos) end = output.size();
            std::string text = output.substr(pos, end - pos);
            pos = end + 1;
            if (text.starts_with("0x")) {
                flush();
                if (next >= list.size()) break;
                ++next;
                line = 0;
            } else if (line++ % 2 == 0) {
                names.push_back(Readable(text));
            }
        }
        // No header follows the last block, so it is stored here.
        flush();
    }

    // Returns everything addr2line prints, or an empty string when the pipe or the process cannot
    // be made.
    static std::string RunAddr2line(const std::string& file, int input) {
        int out[2];
        if (pipe(out) != 0) return "";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string exe = file;
        char* argv[] = {const_cast<char*>("addr2line"),
                        const_cast<char*>("-a"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-C"),
                        const_cast<char*>("-i"),
                        const_cast<char*>("-e"),
                        exe.data(),
                        nullptr};
        pid_t pid = 0;
        int spawned = posix_spawnp(&pid, "addr2line", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end must be closed before reading, or read would never report the end
        // of the output.
        close(out[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(out[0]);
        // Waits only after the output is drained: a child blocked on a full pipe would never exit.
        if (spawned == 0) waitpid(pid, nullptr, 0);
        return text;
    }

    std::unordered_map<void*, std::vector<std::string>> mNames;
};

// The program's own functions of a stack, innermost first, after the allocator's frames.
std::string Chain(const AllocationStack& stack, const Symbolizer& symbols) {
    constexpr int kShown = 6;
    std::vector<std::string> names;
    for (void* address : stack)
        for (const std::string& name : symbols.NamesAt(address)) names.push_back(name);
    // Everything up to the last operator new is the counter and the allocator.
    auto last = std::find_if(names.rbegin(), names.rend(),
                             [](const std::string& n) { return n.starts_with("operator new"); });
    // Turns the reverse iterator into the index just after the match: with operator new at index 2
    // of 5 names, `from` is 3. Without a match the whole stack is used.
    size_t from = last == names.rend() ? 0 : static_cast<size_t>(names.rend() - last);
    std::string chain;
    int shown = 0;
    for (size_t i = from; i < names.size() && shown < kShown; ++i) {
        // Skipped frames do not use up the kShown places.
        if (LibraryFrame(names[i])) continue;
        chain += (shown++ ? " < " : "") + names[i];
    }
    return chain.empty() ? "(library code only)" : chain;
}

}  // namespace

// Resets the totals but not the recorded stacks, which stay until TakeAllocationSites empties
// them.
void StartCountingAllocations() {
    gAllocations = 0;
    gBytes = 0;
    if (!gSites && AllocationSitesWanted() > 0) {
        // The first backtrace loads the unwinder; done here, not inside an allocation.
        void* warm[2];
        backtrace(warm, 2);
        gSites = new AllocationSites;
    }
    // Switched on last, so that the map made above is not counted itself.
    gCounting = true;
}

AllocationCount StopCountingAllocations() {
    gCounting = false;
    return {gAllocations.load(), gBytes.load()};
}

int AllocationSitesWanted() {
    // Read once; later changes to the environment have no effect.
    static const int wanted = SitesWantedFromEnvironment();
    return wanted;
}

void TakeAllocationSites(AllocationSites& into) {
    if (!gSites) return;
    // Call this only while counting is stopped: filling `into` allocates under the lock, and a
    // recorded allocation would try to lock it again.
    std::lock_guard lock(gSitesMutex);
    for (const auto& [stack, count] : *gSites) into[stack] += count;
    gSites->clear();
}

void PrintAllocationSites(const AllocationSites& sites, const char* title, int top, FILE* out) {
    std::vector<void*> addresses;
    for (const auto& [stack, count] : sites)
        for (void* address : stack)
            if (address) addresses.push_back(address);
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    Symbolizer symbols(addresses);
    std::map<std::string, int64_t> byChain;
    int64_t total = 0;
    for (const auto& [stack, count] : sites) {
        // Stacks that differ only in hidden frames or call addresses share a chain, so counts of
        // 30 and 12 become one line of 42.
        byChain[Chain(stack, symbols)] += count;
        total += count;
    }
    std::vector<std::pair<int64_t, std::string>> ranked;
    for (auto& [chain, count] : byChain) ranked.emplace_back(count, chain);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        // Equal counts are ordered by name, which keeps the listing stable between runs.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::fprintf(out, "Allocation sites, %s: %lld allocations\n", title,
                 static_cast<long long>(total));
    // The total printed above covers every chain, including those beyond `top`.
    for (size_t i = 0; i < ranked.size() && i < static_cast<size_t>(top); ++i)
        std::fprintf(out, "%8lld  %s\n", static_cast<long long>(ranked[i].first),
                     ranked[i].second.c_str());
}

}  // namespace bench

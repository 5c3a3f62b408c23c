// Feeds arbitrary bytes to the content pack loader as the YAML files of a pack (see
// tests/support/PackInput.h): every input must end in a pack or in ContentErrors naming file, line
// and field. Anything else, and every crash or sanitizer report, is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "support/PackInput.h"

namespace {

// A folder of this process's own, in memory where the system has a tmpfs for it.
std::filesystem::path PackFolder() {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / ("zelvane-fuzz-pack-" + std::to_string(::getpid()));
    Zelvane::Fuzzing::LinkDemoMedia(folder, std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo");
    return folder;
}

} // namespace

// Before the corpus is read: the demo pack's own files, as one input, go into the first
// corpus folder, so the seeds follow the pack as it changes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::filesystem::path corpus = (*argv)[i];
        if ((*argv)[i][0] == '-' || !std::filesystem::is_directory(corpus)) continue;
        std::ofstream(corpus / "demo-pack", std::ios::binary)
            << Zelvane::Fuzzing::PackInputOf(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo");
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = PackFolder();
    Zelvane::Fuzzing::WritePackFiles(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    try {
        Zelvane::App::ContentPackLoader().Load(folder);
    } catch (const Zelvane::App::ContentError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "finding: an error that is no ContentError: %s\n", error.what());
        std::abort();
    }
    return 0;
}

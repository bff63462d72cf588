// dlopen-backed run-time library loading.
#include "platform/library_loader.h"

#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <dlfcn.h>

#include <vector>

namespace platform {

namespace {

class DlLibrary final : public SharedLibrary {
public:
    explicit DlLibrary(void* handle) : handle_(handle) {}
    ~DlLibrary() override { ::dlclose(handle_); }
    void* Symbol(const std::string& name) override { return ::dlsym(handle_, name.c_str()); }

private:
    void* handle_;
};

std::unique_ptr<SharedLibrary> DlOpen(const std::string& name)
{
    if (name.empty())
        return nullptr;
    void* handle = nullptr;
    if (name.find('/') == std::string::npos) {
        const std::string folder = ExecutableFolder();
        if (!folder.empty())
            handle = ::dlopen((folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle)
        handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    return std::make_unique<DlLibrary>(handle);
}

LibraryOpener& Opener()
{
    static LibraryOpener opener;
    return opener;
}

}  // namespace

std::unique_ptr<SharedLibrary> LoadSharedLibrary(const std::string& name)
{
    return Opener() ? Opener()(name) : DlOpen(name);
}

namespace {
// No reset: only ever counts up, so that a backend kept under an earlier opener is made anew.
int generation = 0;
}  // namespace

void InstallLibraryOpener(LibraryOpener opener)
{
    Opener() = std::move(opener);
    ++generation;
}

namespace {
// A test's opener goes with the test: the libraries are opened from the system again, and
// the kept backends made anew from them.
const StateReset libraryLoaderReset{"platform/library_loader", [] {
    if (Opener()) InstallLibraryOpener({});
}};
}  // namespace

int LibraryOpenerGeneration() { return generation; }

namespace {
std::vector<std::function<void()>>& KeptLibraryReleases()
{
    static std::vector<std::function<void()>> releases;  // No reset: one per backend class, for the program's life
    return releases;
}
}  // namespace

void detail::AddKeptLibraryRelease(std::function<void()> release) { KeptLibraryReleases().push_back(std::move(release)); }

void ReleaseKeptLibraries()
{
    for (const auto& release : KeptLibraryReleases()) release();
}

}  // namespace platform

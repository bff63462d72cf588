// Loading of optional run-time libraries by name (the image decoder libraries, import
// plug-ins): dlopen of a shared library from the program folder or the system's search
// path. Tests install an opener that hands out fake libraries.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SharedLibrary {
public:
    virtual ~SharedLibrary() = default;
    // The address of an exported symbol; null when it is not exported.
    virtual void* Symbol(const std::string& name) = 0;
};

// Opens the library: a name with a '/' as it stands; otherwise the executable's folder
// first, then the system search path. Null when it is missing or cannot be loaded.
std::unique_ptr<SharedLibrary> LoadSharedLibrary(const std::string& name);

using LibraryOpener = std::function<std::unique_ptr<SharedLibrary>(const std::string& name)>;
// Replaces how libraries are opened (tests); an empty opener restores dlopen.
void InstallLibraryOpener(LibraryOpener opener);
// Counts the openers installed: a library kept open for the program's run is loaded again
// when the count changed since it was loaded.
int LibraryOpenerGeneration();

// Closes every library that KeptLibraryBackend keeps (shut-down); a backend asked for
// afterwards is made anew.
void ReleaseKeptLibraries();
namespace detail {
void AddKeptLibraryRelease(std::function<void()> release);
}

// The backend a run keeps over the named library (one per backend class): made from the
// library when first asked and again after another opener was installed; null when the
// library is missing or lacks an entry point the backend's Complete() wants.
template <class Backend>
Backend* KeptLibraryBackend(const std::string& name)
{
    // No reset: made anew whenever the opener changes (a reset removes a test's opener).
    static std::unique_ptr<Backend> backend;
    static int loadedFor = -1;  // No reset: the opener generation the backend was made under
    static const bool releasable = (detail::AddKeptLibraryRelease([] {
        backend.reset();
        loadedFor = -1;
    }), true);
    (void)releasable;
    if (loadedFor != LibraryOpenerGeneration()) {
        loadedFor = LibraryOpenerGeneration();
        auto library = LoadSharedLibrary(name);
        backend = library ? std::make_unique<Backend>(std::move(library)) : nullptr;
        if (backend && !backend->Complete()) backend.reset();
    }
    return backend.get();
}

}  // namespace platform

// The RIK map engine over its run-time library.
#include "platform/rik_engine.h"

#include "platform/dialogs.h"
#include "platform/library_loader.h"
#include "platform/state_reset.h"

#include <array>

namespace platform {

// Loads the RIK map engine's shared library at run time and offers its functions through the
// RikEngine interface. Engine() holds the one shared object, which StartRikEngine or
// LoadRikEngineAtStart fills and EndRikEngine drops. An engine is kept only when all its symbols
// were found, so the calls need no null checks.
constexpr const char* kRikEngineLibrary = "librikengine.so";
std::string RikEngineLibraryName = kRikEngineLibrary;
// Only the name goes back to the default; an engine already loaded stays.
const StateReset rikEngineReset{"platform/rik_engine", [] { RikEngineLibraryName = kRikEngineLibrary; }};

namespace {

constexpr std::size_t kSymbolCount = std::size(kRikEngineSymbols);

// The number given to As is an index into kRikEngineSymbols, so a change in that table's order
// must be matched in the methods here.
class LibraryEngine final : public RikEngine {
public:
    explicit LibraryEngine(std::unique_ptr<SharedLibrary> library) : library_(std::move(library))
    {
        for (std::size_t i = 0; i < kSymbolCount; ++i) entries_[i] = library_->Symbol(kRikEngineSymbols[i]);
    }
    bool Complete() const
    {
        for (void* entry : entries_)
            if (!entry) return false;
        return true;
    }
    bool OpenApp(const std::string& access) override { return As<RikOpenAppFn>(0)(access.c_str()) != 0; }
    bool SetRIKin(const std::string& file) override { return As<RikSetTextFn>(1)(file.c_str()) != 0; }
    bool SetBMPut(const std::string& file) override { return As<RikSetTextFn>(2)(file.c_str()) != 0; }
    double GetMapResolution() override { return As<RikGetValueFn>(3)(); }
    double GetMapScale() override { return As<RikGetValueFn>(4)(); }
    double GetMapXmin() override { return As<RikGetValueFn>(5)(); }
    double GetMapYmin() override { return As<RikGetValueFn>(6)(); }
    double GetMapXmax() override { return As<RikGetValueFn>(7)(); }
    double GetMapYmax() override { return As<RikGetValueFn>(8)(); }
    bool SetArea(double x1, double y1, double x2, double y2) override
    {
        return As<RikSetAreaFn>(9)(x1, y1, x2, y2) != 0;
    }
    bool GetMap() override { return As<RikGetMapFn>(10)() != 0; }

private:
    template <class Fn>
    Fn As(std::size_t i) const
    {
        // The cast is unchecked: Fn has to match the real signature of the library's function.
        return reinterpret_cast<Fn>(entries_[i]);
    }
    // Owned here so that the library stays as long as the pointers taken from it.
    std::unique_ptr<SharedLibrary> library_;
    std::array<void*, kSymbolCount> entries_{};
};

std::unique_ptr<LibraryEngine> LoadEngine()
{
    auto library = LoadSharedLibrary(RikEngineLibraryName);
    if (!library) return nullptr;
    auto engine = std::make_unique<LibraryEngine>(std::move(library));
    // An incomplete engine gives null and is destroyed here with its library.
    return engine->Complete() ? std::move(engine) : nullptr;
}

// The engine object, forgotten when another library opener was installed since it was made.
std::unique_ptr<LibraryEngine>& Engine()
{
    // No reset: made anew whenever the library opener changes (these two)
    static std::unique_ptr<LibraryEngine> engine;
    static int loadedFor = LibraryOpenerGeneration();  // No reset: as above
    if (loadedFor != LibraryOpenerGeneration()) {
        loadedFor = LibraryOpenerGeneration();
        // Pointers StartRikEngine gave out earlier dangle from here on.
        engine.reset();
    }
    return engine;
}

}  // namespace

RikEngine* StartRikEngine()
{
    // A failed load is not remembered, so each call tries again and warns again.
    if (!Engine()) Engine() = LoadEngine();
    if (!Engine()) MessageDlg(kRikEngineMissingText, MsgDlgType::Warning, mbOK);
    return Engine().get();
}

// With no engine held, one is loaded as a trial and dropped at once; the shared object stays empty
// and no message is shown.
bool RikEngineAvailable() { return Engine() || LoadEngine(); }

bool LoadRikEngineAtStart()
{
    if (Engine()) return true;
    // Loads in its own steps because LoadEngine gives null both for an absent library, which is
    // silent here, and for an incomplete one, which is reported.
    auto library = LoadSharedLibrary(RikEngineLibraryName);
    if (!library) return false;  // no engine here: no RIK maps, and nothing to say
    auto engine = std::make_unique<LibraryEngine>(std::move(library));
    if (!engine->Complete()) {
        ShowMessage(kRikLibraryErrorText);
        return false;
    }
    Engine() = std::move(engine);
    return true;
}

// Ends the life of the object StartRikEngine returned; the next start loads the library anew.
void EndRikEngine() { Engine().reset(); }

}  // namespace platform

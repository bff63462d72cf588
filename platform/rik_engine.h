// The RIK map engine: the outside component that renders areas of Swedish RIK maps into
// bitmap files and reports a map's resolution, scale and extent in the Swedish grid. It is
// a shared library loaded at run time by its role's name; none exists by default, and then
// both the RIK map reader and the RIK import say "RIK map engine not found".
#pragma once

#include <memory>
#include <string>

namespace platform {

class RikEngine {
public:
    virtual ~RikEngine() = default;
    // Starts the engine's application object with the access text.
    virtual bool OpenApp(const std::string& access) = 0;
    // The map to render from now on.
    virtual bool SetRIKin(const std::string& rikFile) = 0;
    // Where GetMap writes the rendered area (a Windows bitmap with a colour table).
    virtual bool SetBMPut(const std::string& bitmapFile) = 0;
    virtual double GetMapResolution() = 0;  // grid metres per pixel
    virtual double GetMapScale() = 0;       // the map's scale number
    // The map's extent in the grid: X runs north, Y east.
    virtual double GetMapXmin() = 0;
    virtual double GetMapYmin() = 0;
    virtual double GetMapXmax() = 0;
    virtual double GetMapYmax() = 0;
    // The area to render, by two opposite corners (X north, Y east each); false when refused.
    virtual bool SetArea(double x1, double y1, double x2, double y2) = 0;
    // Renders the area into the output bitmap file; false on failure.
    virtual bool GetMap() = 0;
};

// The library's file name ("librikengine.so" beside the program or on the search path).
extern std::string RikEngineLibraryName;
constexpr const char* kRikEngineMissingText = "RIK map engine not found";

// The one engine object, created on first use; null, after showing kRikEngineMissingText,
// when the library is missing or lacks an entry point.
RikEngine* StartRikEngine();
// True when the engine library can be loaded (nothing is shown).
bool RikEngineAvailable();
// Start-up: loads the engine library when it is there and keeps the engine; a library that
// lacks an entry point says kRikLibraryErrorText. True when the engine is available.
constexpr const char* kRikLibraryErrorText = "Error loading RIK dll file";
bool LoadRikEngineAtStart();
// Releases the engine object (program end, and after an import); the next start loads it again.
void EndRikEngine();

// The entry points a RIK engine library exports (C linkage, UTF-8 paths); an int result is
// non-zero for success.
extern "C" {
using RikOpenAppFn = int (*)(const char* access);
using RikSetTextFn = int (*)(const char* text);
using RikGetValueFn = double (*)();
using RikSetAreaFn = int (*)(double x1, double y1, double x2, double y2);
using RikGetMapFn = int (*)();
}
// Symbol names, in the order of RikEngine's methods.
inline constexpr const char* kRikEngineSymbols[] = {
    "RikOpenApp",    "RikSetRIKin",   "RikSetBMPut",   "RikGetMapResolution", "RikGetMapScale", "RikGetMapXmin",
    "RikGetMapYmin", "RikGetMapXmax", "RikGetMapYmax", "RikSetArea",          "RikGetMap",
};

}  // namespace platform

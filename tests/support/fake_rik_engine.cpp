// The test RIK map engine.
#include "tests/support/fake_rik_engine.h"

#include "platform/library_loader.h"
#include "platform/profile_file.h"
#include "platform/rik_engine.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>

namespace testsupport {

namespace {

// Answers the engine's entry points with plain functions, which carry no object and so reach the
// living FakeRikEngine through this pointer. Its constructor installs an opener that hands out
// FakeLibrary, whose Symbol maps the engine's names to these functions. SetRIKin fills the shared
// values that the getters return, and SetBMPut names the file that GetMap writes, so both come
// before the calls that use their results. One fixture at a time can be served, as the pointer and
// the values are shared.
FakeRikEngine* active = nullptr;
double values[6] = {};  // resolution, scale, Xmin, Ymin, Xmax, Ymax

// Writes the bytes in the machine's own order, which matches the bitmap's little-endian fields on
// a little-endian host.
void Put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }
void Put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }

// An 8-bit bottom-up Windows bitmap of one palette entry.
void WriteTileBitmap(const std::string& path, int entry, const images::Rgb& colour)
{
    constexpr int side = 1000;
    // The pixels start after the file header, the info header and 256 palette entries of 4 bytes:
    // 14 + 40 + 1024 = 1078. With 1000 x 1000 pixels of one byte the file has 1001078 bytes.
    const std::uint32_t header = 14 + 40 + 256 * 4, image = side * side;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("BM", 2);
    Put32(out, header + image);
    Put32(out, 0);
    Put32(out, header);
    Put32(out, 40);
    Put32(out, side);
    Put32(out, side);
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, image);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 256);
    Put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        const images::Rgb c = i == entry ? colour : images::Rgb{};
        // A palette entry is stored as blue, green, red and a zero byte.
        const char quad[4] = {char(c.b), char(c.g), char(c.r), 0};
        out.write(quad, 4);
    }
    // Bitmap rows are padded to a multiple of 4 bytes. 1000 already is one, so rows go out
    // unpadded; another side length may need padding here and in the image size.
    const std::string row(side, char(entry));
    for (int y = 0; y < side; ++y) out.write(row.data(), side);
}

extern "C" {
int OpenApp(const char* access)
{
    active->access = access;
    return 1;
}
int SetRIKin(const char* file)
{
    active->rikFile = file;
    const platform::ProfileDocument doc = platform::ProfileDocument::Load(file);
    const char* keys[] = {"Resolution", "Scale", "Xmin", "Ymin", "Xmax", "Ymax"};
    // The order of the keys fixes the index each getter reads, so the two must change together. A
    // missing key reads as 0.
    for (int i = 0; i < 6; ++i) values[i] = std::atof(doc.ReadString("RIK", keys[i], "0").c_str());
    return 1;
}
int SetBMPut(const char* file)
{
    active->outputFile = file;
    return 1;
}
double Resolution() { return values[0]; }
double Scale() { return values[1]; }
double Xmin() { return values[2]; }
double Ymin() { return values[3]; }
double Xmax() { return values[4]; }
double Ymax() { return values[5]; }
int SetArea(double x1, double y1, double x2, double y2)
{
    // A refused area is not recorded, so areas holds accepted requests only.
    if (active->refuseArea) return 0;
    active->areas.push_back({x1, y1, x2, y2});
    return 1;
}
int GetMap()
{
    if (active->refuseRender) return 0;
    // Only renders that are not refused count. Render 0 writes palette entry 10 with colours[0],
    // render 5 entry 11 with colours[1], so neighbouring tiles differ in both index and colour.
    const int n = active->renders++;
    WriteTileBitmap(active->outputFile, 10 + n % 4, active->colours[std::size_t(n % 4)]);
    return 1;
}
}

class FakeLibrary final : public platform::SharedLibrary {
public:
    void* Symbol(const std::string& name) override
    {
        static const std::map<std::string, void*> entries = {
            {"RikOpenApp", reinterpret_cast<void*>(&OpenApp)},
            {"RikSetRIKin", reinterpret_cast<void*>(&SetRIKin)},
            {"RikSetBMPut", reinterpret_cast<void*>(&SetBMPut)},
            {"RikGetMapResolution", reinterpret_cast<void*>(&Resolution)},
            {"RikGetMapScale", reinterpret_cast<void*>(&Scale)},
            {"RikGetMapXmin", reinterpret_cast<void*>(&Xmin)},
            {"RikGetMapYmin", reinterpret_cast<void*>(&Ymin)},
            {"RikGetMapXmax", reinterpret_cast<void*>(&Xmax)},
            {"RikGetMapYmax", reinterpret_cast<void*>(&Ymax)},
            {"RikSetArea", reinterpret_cast<void*>(&SetArea)},
            {"RikGetMap", reinterpret_cast<void*>(&GetMap)},
        };
        const auto it = entries.find(name);
        // An unknown name gives null, as a lookup in a real library does for an absent symbol.
        return it == entries.end() ? nullptr : it->second;
    }
};

}  // namespace

FakeRikEngine::FakeRikEngine()
{
    active = this;
    // An engine started earlier is ended before the opener changes, so that it does not stay in
    // use in place of this one.
    platform::EndRikEngine();
    platform::InstallLibraryOpener([](const std::string& name) -> std::unique_ptr<platform::SharedLibrary> {
        if (name != platform::RikEngineLibraryName) return nullptr;
        // Each opening gets a new library object, but all of them share the state kept outside it.
        return std::make_unique<FakeLibrary>();
    });
}

FakeRikEngine::~FakeRikEngine()
{
    platform::EndRikEngine();
    platform::InstallLibraryOpener({});
    // Cleared last, because the entry points use the pointer without testing it.
    active = nullptr;
}

NoRikEngine::NoRikEngine()
{
    platform::EndRikEngine();
    platform::InstallLibraryOpener([](const std::string&) { return std::unique_ptr<platform::SharedLibrary>(); });
}

NoRikEngine::~NoRikEngine() { platform::InstallLibraryOpener({}); }

void WriteFakeRikFile(const std::string& path, double resolution, double scale, double xMin, double yMin, double xMax,
                      double yMax)
{
    std::ofstream out(path, std::ios::trunc);
    // 17 significant digits bring any double back unchanged from its text; the stream's default of
    // 6 would shorten a coordinate such as 45.123456.
    out.precision(17);
    out << "[RIK]\nResolution=" << resolution << "\nScale=" << scale << "\nXmin=" << xMin << "\nYmin=" << yMin
        << "\nXmax=" << xMax << "\nYmax=" << yMax << "\n";
}

}  // namespace testsupport

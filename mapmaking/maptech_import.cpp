// Maptech chart import over the run-time library's header and position entries.
#include "mapmaking/maptech_import.h"

#include <cstring>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "images/rml.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_set_import.h"
#include "platform/library_loader.h"
#include "platform/state_reset.h"

namespace mapmaking {

namespace {

// The library's entries, bound by name.
class LibraryEntries final : public MaptechLibrary {
public:
    // Takes over the loaded library and looks up the three entries by name once. The pointers are
    // not tested here; Complete does that for the caller.
    explicit LibraryEntries(std::unique_ptr<platform::SharedLibrary> library) : library_(std::move(library))
    {
        rml_ = reinterpret_cast<HeaderFn>(library_->Symbol("GetRMLheader"));
        pcx_ = reinterpret_cast<HeaderFn>(library_->Symbol("GetPCXheader"));
        ll2xy_ = reinterpret_cast<Ll2xyFn>(library_->Symbol("LL2XY"));
    }
    // The three calls below go through their pointers without a test, so an object may be used
    // only when this is true. MaptechImportAvailable drops an object that fails it.
    bool Complete() const { return rml_ && pcx_ && ll2xy_; }
    bool GetRMLheader(const std::string& fileName, MaptechHeaderRecord& header) override
    {
        return rml_(fileName.c_str(), header.data()) != 0;
    }
    bool GetPCXheader(const std::string& fileName, MaptechHeaderRecord& header) override
    {
        return pcx_(fileName.c_str(), header.data()) != 0;
    }
    void LL2XY(const MaptechHeaderRecord& header, float lat, float lon, std::int32_t& x, std::int32_t& y) override
    {
        ll2xy_(header.data(), lat, lon, &x, &y);
    }

private:
    using HeaderFn = std::uint8_t (*)(const char*, std::uint8_t*);
    using Ll2xyFn = std::uint8_t (*)(const std::uint8_t*, float, float, std::int32_t*, std::int32_t*);
    // The bound pointers lead into this library, so it is held for as long as they can be called.
    std::unique_ptr<platform::SharedLibrary> library_;
    HeaderFn rml_ = nullptr, pcx_ = nullptr;
    Ll2xyFn ll2xy_ = nullptr;
};

// Null until MaptechImportAvailable succeeds, then kept from one chart to the next, so that a run
// over many charts loads the library once.
std::unique_ptr<MaptechLibrary> library;
// Loaded again at the next import, through the library opener in force then.
const platform::StateReset maptechImportReset{"mapmaking/maptech_import", [] { library.reset(); }};

// The value is copied byte by byte because offsets such as 150 and 158 are not multiples of four,
// and a pointer cast there could read a misaligned float. The offset is not checked: offset plus
// the size of T must stay within MaptechHeaderSize.
template <typename T>
T At(const MaptechHeaderRecord& record, std::size_t offset)
{
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// Turns the header's datum number into a datum name of this program. Several numbers may share a
// name (4 and 15 both give "European 1950"), and a number that is not in the table gives "WGS 84",
// so there is no error result.
std::string MaptechDatumName(int code)
{
    const std::pair<int, const char*> datums[] = {{2, "NAD27 CONUS"},
                                                  {4, "European 1950"},
                                                  {6, "Australian Geodetic 1966"},
                                                  {7, "WGS 72"},
                                                  {8, "NAD83"},
                                                  {15, "European 1950"},
                                                  {16, "Australian Geodetic 1984"},
                                                  {41, "Australian Geodetic 1966"},
                                                  {52, "Corrego Alegre"},
                                                  {67, "European 1979"},
                                                  {69, "Geodetic Datum 1949"},
                                                  {72, "Hjorsey 1955"},
                                                  {76, "Ireland 1965"},
                                                  {103, "NAD27 Canada"},
                                                  {127, "Ord Srvy Grt Britn"},
                                                  {146, "Qornoq"},
                                                  {178, "Hu-Tzu-Shan"},
                                                  {180, "Yacare"},
                                                  {185, "Potsdam Rauenberg DHDN"}};
    for (auto [number, name] : datums)
        if (code == number) return name;
    return "WGS 84";
}

// The text "Polyconic (American)" is compared again in ImportMaptechFile to decide whether the
// central meridian is set, so the two places must keep the same spelling.
std::string MaptechProjectionName(int code)
{
    if (code == 0 || code == 1 || code == 3) return "Mercator";
    if (code == 2 || code == 4) return "Polyconic (American)";
    return "Latitude/Longitude";
}

}  // namespace

TMaptechHeader DecodeMaptechHeader(const MaptechHeaderRecord& record)
{
    TMaptechHeader h;
    h.number = At<std::int32_t>(record, 0);
    // A title that fills all 80 bytes has no terminator, so the whole field is taken first and
    // then cut at the first zero byte. Without a zero byte, find gives npos and substr keeps
    // everything.
    h.title.assign(reinterpret_cast<const char*>(record.data() + 14), 80);
    h.title = core::TrimBlanks(h.title.substr(0, h.title.find('\0')));
    h.projection = At<std::int16_t>(record, 124);
    h.polyconicMeridian = At<float>(record, 150);
    h.north = At<float>(record, 158);
    h.south = At<float>(record, 162);
    h.west = At<float>(record, 166);
    h.east = At<float>(record, 170);
    h.datum = At<std::int16_t>(record, 190);
    return h;
}

// Each call loads the library anew and replaces the one held, with null when the load fails or an
// entry is missing. ImportMaptechFile calls it only when none is held.
bool MaptechImportAvailable()
{
    auto shared = platform::LoadSharedLibrary(images::RmlLibraryName);
    auto entries = shared ? std::make_unique<LibraryEntries>(std::move(shared)) : nullptr;
    library = entries && entries->Complete() ? std::move(entries) : nullptr;
    return library != nullptr;
}

// Replaces byte for byte and does not join runs of blanks: "Bay/Harbor: East" becomes "Bay Harbor
// East" with two blanks before "East". A letter stored as two bytes becomes two blanks.
std::string MapFileNameFromTitle(const std::string& text)
{
    std::string name = text;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool kept =
            std::strchr(" ()-[]", c) || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        // strchr also finds the terminator of its search text, so a zero byte would count as kept
        // without the second test.
        if (!kept || c == '\0') c = ' ';
    }
    return core::TrimBlanks(name);
}

int ImportMaptechFile(const std::string& chartFileName, const std::string& mapFolder)
{
    if (!library && !MaptechImportAvailable()) return MapSetFileNotImported;
    const std::string folder = MapFileFolderOrProgram(NormaliseFolder(mapFolder));
    const std::string upper = core::UpperCaseText(chartFileName);
    // Zeroed, so that bytes the library leaves unwritten decode as zero and not as leftovers.
    MaptechHeaderRecord record{};
    bool read = false;
    if (Contains(upper, ".RML"))
        read = library->GetRMLheader(chartFileName, record);
    else if (Contains(upper, ".HDR"))
        read = library->GetPCXheader(chartFileName, record);
    if (!read) return MapSetFileNotImported;
    const TMaptechHeader h = DecodeMaptechHeader(record);

    core::TheMapSession().MapImageFileName = chartFileName;
    // A title "Long Bay" with number 123 gives "Long Bay (123)". The cut to 50 characters falls at
    // the end, so a long title can lose its number.
    core::TheMapSession().MapName = core::Truncated(h.title + " (" + std::to_string(h.number) + ")", 50);
    const std::string chartName = core::ChangeFileExt(core::ExtractFileName(chartFileName), "");
    // The chart's own file name comes first, which keeps charts with equal titles apart: "A12.RML"
    // with the map name above gives "A12 - Long Bay (123)".
    const std::string proposed =
        core::Truncated(MapFileNameFromTitle(chartName + " - " + core::TheMapSession().MapName), 64);
    ResetMapStateForImport();
    const std::string mapFile = folder + "/" + proposed + ".map";

    // The corners run clockwise from the north-west: index 0 north-west, 1 north-east, 2
    // south-east, 3 south-west. The latitudes are already degrees here, while the limits are still
    // minutes with west positive.
    const double lats[] = {h.north / 60.0, h.north / 60.0, h.south / 60.0, h.south / 60.0};
    const double limits[] = {h.west, h.east, h.east, h.west};
    data::MapFile().MapBorderPointCount = 4;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t k = i + 1;
        // Turns minutes with west positive into degrees with east positive: 4200 becomes -70. The
        // cap stops an east limit of -10830 (180.5 degrees) at 180.
        const double lon = std::min(-limits[i] / 60.0, 180.0);
        std::int32_t x = 0, y = 0;
        // The library wants minutes with west positive again, so -70 goes back as 4200. The capped
        // longitude is used, so the pixel belongs to the position that is stored.
        library->LL2XY(record, float(lats[i] * 60), float(-lon * 60), x, y);
        data::MapFile().MapBorderLat[k] = lats[i];
        data::MapFile().MapBorderLon[k] = lon;
        data::MapFile().MapBorderX[k] = x;
        data::MapFile().MapBorderY[k] = y;
        data::Calibration().CalPoints[k].x = std::to_string(x);
        data::Calibration().CalPoints[k].y = std::to_string(y);
        SetCalPointLatLon(data::Calibration().CalPoints[k], lats[i], lon);
    }
    data::Calibration().MapDatumName = MaptechDatumName(h.datum);
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    data::Calibration().MapProjectionName = MaptechProjectionName(h.projection);
    // Only this projection takes a meridian from the header, with the same change of sign and
    // unit: 4230 minutes west becomes -70.5 degrees.
    if (data::Calibration().MapProjectionName == "Polyconic (American)")
        geodesy::MapProjection().ProjCentralMeridian = -h.polyconicMeridian / 60.0;
    // The corner points, datum and projection must all be set by now, since the fit is computed
    // from them.
    data::CalculateMapCalibration();
    data::ComputeMapScale(0, 0);
    core::ClearMapObjectLists();
    return data::WriteMapFile(mapFile) ? MapSetFileImported : MapSetFileNotImported;
}

}  // namespace mapmaking

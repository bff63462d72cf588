// The map search index: folder scan with content checksums, per-folder index files of
// map outlines in WGS 84, and the three searches over them.
#include "mapview/map_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace mapview {

namespace {

namespace fs = std::filesystem;

constexpr const char* IndexHeader = "Trovimapper Map Search File";
constexpr const char* IndexEnd = "END END END";
constexpr std::int64_t ScanPauseMs = 60000;
// Longer lines are no part of a map or index file this program writes: they are skipped.
constexpr std::size_t MaxLineLength = 4096;

std::string Upper(const std::string& text) { return app::UpperCaseText(text); }
bool SameText(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string SystemFilesFolder(const std::string& programFolder) { return programFolder + "/System Files"; }

bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    return data::ReadBoundedLines(path, lines, MaxLineLength);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    data::WriteFileAtomically(path, JoinLines(lines));
}

// A folder's index file is a cache, renamed into place without a sync: a file that a crash
// left short lacks its end line, which makes it out of date for the scan and empty for a
// search. The folder index keeps its synced write.
void WriteIndexFile(const std::string& path, const std::vector<std::string>& lines)
{
    data::AtomicFileWriter writer(path);
    writer.SkipSync();
    writer.Write(JoinLines(lines));
    writer.Commit();
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b) { return Upper(a) < Upper(b); }

// The packed DOS date-time of a modification time in local time (2-second resolution).
std::uint32_t DosDateTime(std::time_t when)
{
    std::tm t{};
    localtime_r(&when, &t);
    const std::uint32_t date = (static_cast<std::uint32_t>(std::max(t.tm_year - 80, 0)) << 9) |
                               (static_cast<std::uint32_t>(t.tm_mon + 1) << 5) | static_cast<std::uint32_t>(t.tm_mday);
    const std::uint32_t time = (static_cast<std::uint32_t>(t.tm_hour) << 11) |
                               (static_cast<std::uint32_t>(t.tm_min) << 5) | static_cast<std::uint32_t>(t.tm_sec / 2);
    return (date << 16) | time;
}

bool IsMapFileName(const std::string& name) { return Upper(fs::path(name).extension().string()) == ".MAP"; }

// One scanned folder: its map files (sorted by name) and their checksum.
struct FolderBlock {
    std::string folder;
    std::optional<std::int32_t> checksum;  // none: no map files
    std::vector<std::string> names;
};

// Appends the folder's block after those of its sub-folders.
void ScanMapFolder(const std::string& folder, bool subFolders, std::vector<FolderBlock>& blocks)
{
    FolderBlock block{folder, std::nullopt, {}};
    std::vector<std::string> subs;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (subFolders) subs.push_back(name);
        } else if (IsMapFileName(name)) {
            block.names.push_back(name);
        }
    }
    std::sort(subs.begin(), subs.end());
    for (const std::string& sub : subs) ScanMapFolder(folder + "/" + sub, subFolders, blocks);
    std::sort(block.names.begin(), block.names.end());
    if (!block.names.empty()) {
        std::uint32_t sum = 0;
        for (const std::string& name : block.names) {
            struct stat st {};
            if (::stat((folder + "/" + name).c_str(), &st) == 0)
                sum += static_cast<std::uint32_t>(st.st_size) + DosDateTime(st.st_mtime);
            for (unsigned char c : name) sum += c;
        }
        block.checksum = static_cast<std::int32_t>(sum);
    }
    blocks.push_back(std::move(block));
}

void AddPoint(std::vector<std::string>& out, int number, double lat, double lon, int datum)
{
    geodesy::ConvertDatum(datum, geodesy::Wgs84DatumIndex, lat, lon);
    out.push_back(std::to_string(number));
    out.push_back(data::FormatRealField(lon, 10, 6));
    out.push_back(data::FormatRealField(lat, 10, 6));
}

// The record of one map file; nothing for a file that is unreadable or no map file.
void IndexMapFile(const std::string& path, std::vector<std::string>& out)
{
    using app::GetCommaField;
    using app::GetCommaFloat;
    std::vector<std::string> lines;
    if (!ReadLines(path, lines) || lines.empty() || lines[0].find("Trovimapper") == std::string::npos) return;
    const auto line = [&lines](std::size_t n) { return n <= lines.size() ? lines[n - 1] : std::string(); };
    const int datum = geodesy::FindDatumIndex(GetCommaField(line(5), 1, "WGS 84"));
    const double scaleFactor = line(6).find("MSF") != std::string::npos ? GetCommaFloat(line(6), 2, 1.0) : 1.0;
    out.insert(out.end(), {"*MAP*", path, "*NAME*", line(2), "*IMAGE*", line(3)});
    bool pointCountGiven = false;
    for (std::size_t n = 7; n <= lines.size(); ++n) {
        const std::string& l = lines[n - 1];
        const std::string key = GetCommaField(l, 1, "");
        if (key.find("MM0") != std::string::npos) {
            out.insert(out.end(), {"*MM0*", GetCommaField(l, 2, "Yes")});
        } else if (key.find("MMPNUM") != std::string::npos) {
            out.insert(out.end(), {"*MMPNUM*", GetCommaField(l, 2, "4")});
            pointCountGiven = true;
        } else if (key.find("MMPLL") != std::string::npos) {
            if (!pointCountGiven) out.insert(out.end(), {"*MMPNUM*", "4"});
            pointCountGiven = true;
            AddPoint(out, app::GetCommaInt(l, 2, 1), GetCommaFloat(l, 4, 0.0), GetCommaFloat(l, 3, 0.0), datum);
        } else if (key.find("MM1C") != std::string::npos) {
            out.insert(out.end(), {"*MMPNUM*", "4"});
            static constexpr int lonFields[4] = {2, 4, 8, 6};
            for (int i = 0; i < 4; ++i)
                AddPoint(out, i + 1, GetCommaFloat(l, lonFields[i] + 1, 0.0), GetCommaFloat(l, lonFields[i], 0.0),
                         datum);
        } else if (key.find("MM1B") != std::string::npos) {
            out.insert(out.end(), {"*MM1B*", data::FormatRealField(GetCommaFloat(l, 2, 99999.0) * scaleFactor, 20, 6)});
        }
    }
    out.insert(out.end(), {"*CHECK*", "*END*", ""});
}

using FolderIndex = std::vector<std::string>;

std::string LineFolder(const std::string& line) { return app::GetCommaField(line, 1, ""); }
std::string LineIndexFile(const std::string& line) { return app::GetCommaField(line, 2, ""); }

FolderIndex LoadFolderIndex(const std::string& path)
{
    FolderIndex lines;
    ReadLines(path, lines);
    std::sort(lines.begin(), lines.end(), CaseInsensitiveLess);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// "<last name>.ndx1", or with "_1", "_2"... when that file exists or another line holds it.
std::string NewIndexFileName(const std::string& programFolder, const std::string& folder, const FolderIndex& index)
{
    const std::string base = SystemFilesFolder(programFolder) + "/" + fs::path(folder).filename().string();
    const auto taken = [&index](const std::string& file) {
        if (app::FileExists(file)) return true;
        return std::any_of(index.begin(), index.end(),
                           [&file](const std::string& line) { return line[0] != '*' && LineIndexFile(line) == file; });
    };
    std::string file = base + ".ndx1";
    for (int n = 1; taken(file); ++n) file = base + "_" + std::to_string(n) + ".ndx1";
    return file;
}

bool IndexIsCurrent(const std::string& indexFile, const std::string& folder, std::int32_t checksum)
{
    // Only the header lines and the end line are needed: a rescan reads no more of an
    // unchanged index.
    std::ifstream in(indexFile, std::ios::binary);
    std::string lines[3];
    for (std::string& line : lines) {
        if (!std::getline(in, line) || line.size() > MaxLineLength) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    if (!SameText(WithoutTrailingSlash(lines[1]), folder)) return false;
    int stored = 0;
    if (!app::TryStrToInt(lines[2], stored) || stored != checksum) return false;
    const std::string end = std::string(IndexEnd) + "\r\n";
    std::string tail(end.size(), '\0');
    in.seekg(-std::streamoff(end.size()), std::ios::end);
    return in.read(tail.data(), std::streamsize(tail.size())) && tail == end;
}

// The index file of each folder of the folder index, by upper-case folder (first line wins).
using IndexFiles = std::map<std::string, std::string>;

IndexFiles IndexFilesByFolder(const FolderIndex& index)
{
    IndexFiles files;
    for (const std::string& line : index)
        if (!line.empty() && line[0] != '*') files.emplace(Upper(LineFolder(line)), LineIndexFile(line));
    return files;
}

void IndexMapFolder(const std::string& programFolder, const FolderBlock& block, FolderIndex& index, IndexFiles& files)
{
    std::string& indexFile = files[Upper(block.folder)];
    if (indexFile.empty()) {
        indexFile = NewIndexFileName(programFolder, block.folder, index);
        index.push_back(block.folder + "," + indexFile);
    }
    if (IndexIsCurrent(indexFile, block.folder, *block.checksum)) return;
    app::StoreStatus().SetStatusText(
        0, app::ResourceString("Indexing Maps") + " - " + fs::path(block.folder).filename().string());
    app::StoreStatus().ProcessMessages();
    std::vector<std::string> out{IndexHeader, block.folder, std::to_string(*block.checksum)};
    for (const std::string& name : block.names) IndexMapFile(block.folder + "/" + name, out);
    out.push_back(IndexEnd);
    WriteIndexFile(indexFile, out);
}

void FreeFolderLines(const std::string& folder, FolderIndex& index, IndexFiles& files)
{
    if (files.erase(Upper(folder)) == 0) return;
    for (std::string& line : index) {
        if (line.empty() || line[0] == '*' || !SameText(LineFolder(line), folder)) continue;
        std::error_code ec;
        fs::remove(LineIndexFile(line), ec);
        line = "*";
    }
}

// Clears a flag however the scope ends.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard()
    {
        flag = false;
        app::StoreStatus().SetStatusText(0, "");
    }
};

// One map record of an index file while it is read.
struct IndexRecord {
    std::string path, name, image;
    double scale = NoMapScale;
    int count = 0;
    bool valid = true;
    std::array<double, MaxOutlinePoints + 1> lat{}, lon{};
};

class IndexFileReader {
public:
    IndexFileReader(const MapSearchQuery& q, double wgsLat, double wgsLon, std::string prefix,
                    std::vector<std::string>& listed)
        : q_(q), wgsLat_(wgsLat), wgsLon_(wgsLon), prefix_(std::move(prefix)), listed_(listed)
    {}

    // A file without its end line was cut short: it answers nothing until the next scan
    // rebuilds it.
    void Read(const std::string& indexFile)
    {
        if (!ReadLines(indexFile, lines_) || lines_.empty() || lines_.back() != IndexEnd) return;
        pos_ = 2;
        std::string line;
        while (Next(line)) Keyword(line);
    }

private:
    bool Next(std::string& line)
    {
        if (pos_ >= lines_.size()) return false;
        line = lines_[pos_++];
        return true;
    }
    void SkipToEnd()
    {
        std::string line;
        while (Next(line) && line != "*END*") {
        }
    }

    void Keyword(const std::string& key)
    {
        std::string value;
        if (key == "*MAP*") {
            rec_ = IndexRecord{};
            Next(rec_.path);
            if (q_.mode == MapSearchMode::BestMap && SameText(rec_.path, q_.loadedMap)) SkipToEnd();
        } else if (key == "*NAME*") {
            Next(rec_.name);
        } else if (key == "*IMAGE*") {
            Next(rec_.image);
        } else if (key == "*MM1B*") {
            Next(value);
            rec_.scale = app::TextToFloat(value);
            if (q_.largestScale != NoMapScale && rec_.scale > q_.largestScale) {
                rec_.scale = UnusableMapScale;
                SkipToEnd();
            }
        } else if (key == "*MM0*") {
            Next(value);
            if (q_.movingMapOnly && value != "Yes") SkipToEnd();
        } else if (key == "*MMPNUM*") {
            ReadPoints();
        } else if (key == "*CHECK*") {
            if (rec_.valid && rec_.count > 2) Check();
        }
    }

    // A count or point number out of range, or a short list, makes the record never match.
    void ReadPoints()
    {
        std::string value;
        Next(value);
        int n = -1;
        if (!app::TryStrToInt(app::TrimBlanks(value), n) || n < 0 || n > MaxOutlinePoints) {
            rec_.valid = false;
            SkipToEnd();
            return;
        }
        rec_.count = n;
        for (int i = 0; i < n; ++i) {
            std::string number, lonText, latText;
            if (!Next(number)) return;
            int k = 0;
            if (!number.empty() && number[0] == '*') {
                rec_.valid = false;
                --pos_;  // the record's next keyword
                return;
            }
            if (!app::TryStrToInt(app::TrimBlanks(number), k) || k < 1 || k > MaxOutlinePoints) {
                rec_.valid = false;
                SkipToEnd();
                return;
            }
            Next(lonText);
            Next(latText);
            rec_.lon[static_cast<std::size_t>(k)] = app::TextToFloat(lonText);
            rec_.lat[static_cast<std::size_t>(k)] = app::TextToFloat(latText);
        }
    }

    void Check()
    {
        const std::span<const double> lats(rec_.lat.data() + 1, static_cast<std::size_t>(rec_.count));
        const std::span<const double> lons(rec_.lon.data() + 1, static_cast<std::size_t>(rec_.count));
        MapIndexState& state = MapIndex();
        if (q_.mode == MapSearchMode::CollectOutlines) {
            if (q_.outlines == nullptr || q_.outlines->size() >= MaxIndexOutlines || rec_.count < 3) return;
            MapPolygonRecord outline;
            outline.Name = rec_.name + '\x01' + rec_.path;
            outline.PointCount = rec_.count;
            std::vector<data::PolyPoint> points;
            for (int i = 0; i < rec_.count; ++i) {
                double lat = lats[static_cast<std::size_t>(i)], lon = lons[static_cast<std::size_t>(i)];
                geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, q_.datum, lat, lon);
                outline.Lat[static_cast<std::size_t>(i)] = lat;
                outline.Lon[static_cast<std::size_t>(i)] = lon;
                points.push_back({lon, lat});
            }
            if (data::PolygonsOverlap(points, q_.viewArea)) q_.outlines->push_back(outline);
            return;
        }
        if (!data::PointInPolygon(rec_.count, lats, lons, wgsLon_, wgsLat_)) return;
        if (q_.mode == MapSearchMode::BestMap) {
            if (q_.movingMapOnly && app::TheSettings().IgnoreMapWithError && !FindMapImage(rec_.path, rec_.image))
                rec_.scale = UnusableMapScale;
            if (rec_.scale != NoMapScale && rec_.scale < state.BestMapScale) {
                state.BestMapFile = rec_.path;
                state.BestMapScale = rec_.scale;
            }
            return;
        }
        const std::string name = fs::path(rec_.path).filename().string();
        const std::string entry = prefix_.empty() ? name : prefix_ + "/" + name;
        listed_.push_back(entry);
        ++listedInFile_;
        if (q_.onListed) q_.onListed(entry, listedInFile_);
        app::StoreStatus().ProcessMessages();
    }

    const MapSearchQuery& q_;
    double wgsLat_, wgsLon_;
    std::string prefix_;
    std::vector<std::string>& listed_;
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
    IndexRecord rec_;
    int listedInFile_ = 0;
};

}  // namespace

MapIndexState& MapIndex()
{
    static MapIndexState state;
    return state;
}

void ResetMapIndexState() { MapIndex() = MapIndexState{}; }

std::string MapFolderIndexFile(const std::string& programFolder)
{
    return SystemFilesFolder(programFolder) + "/MapFolderIndex.fdx1";
}

void MarkMapIndexOutOfDate() { MapIndex().LastIndexUpdateTime.reset(); }

void PruneMapFolderIndex(const std::string& programFolder)
{
    const std::string path = MapFolderIndexFile(programFolder);
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return;
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '*') continue;
        if (app::DirectoryExists(LineFolder(line))) {
            kept.push_back(line);
        } else {
            std::error_code ec;
            fs::remove(LineIndexFile(line), ec);
        }
    }
    WriteLines(path, kept);
}

void UpdateMapSearchIndex(const std::string& programFolder, const std::string& root, bool subFolders)
{
    MapIndexState& state = MapIndex();
    if (state.ScanRunning) return;
    FlagGuard running(state.ScanRunning);
    const std::string indexPath = MapFolderIndexFile(programFolder);
    const std::int64_t now = platform::GetClock().TickCount();
    if (app::FileExists(indexPath) && state.LastIndexUpdateTime &&
        std::llabs(now - *state.LastIndexUpdateTime) < ScanPauseMs)
        return;
    app::StoreStatus().SetStatusText(0, app::ResourceString("Scanning Maps"));
    const std::string folder = WithoutTrailingSlash(Slashes(root));
    state.ScanRoot = folder + "/";
    state.ScanSubFolders = subFolders;
    std::error_code ec;
    fs::create_directories(SystemFilesFolder(programFolder), ec);

    FolderIndex index = LoadFolderIndex(indexPath);
    const FolderIndex loaded = index;
    IndexFiles files = IndexFilesByFolder(index);
    std::vector<FolderBlock> blocks;
    ScanMapFolder(folder, subFolders, blocks);
    for (const FolderBlock& block : blocks) {
        if (state.StopRequested) break;
        if (block.checksum)
            IndexMapFolder(programFolder, block, index, files);
        else
            FreeFolderLines(block.folder, index, files);
    }
    std::stable_sort(index.begin(), index.end(), CaseInsensitiveLess);
    if (index != loaded || !app::FileExists(indexPath)) WriteLines(indexPath, index);
    state.LastIndexUpdateTime = platform::GetClock().TickCount();
    app::StoreStatus().ProcessMessages();
}

std::vector<std::string> SearchMapIndex(const std::string& programFolder, const MapSearchQuery& query)
{
    std::vector<std::string> listed;
    MapIndexState& state = MapIndex();
    if (state.SearchRunning) return listed;
    FlagGuard running(state.SearchRunning);
    app::StoreStatus().SetStatusText(0, app::ResourceString("Scanning Maps"));
    state.BestMapScale = NoBestMapScale;
    double lat = query.lat, lon = query.lon;
    geodesy::ConvertDatum(query.datum, geodesy::Wgs84DatumIndex, lat, lon);

    std::string folder = WithoutTrailingSlash(Slashes(query.folder));
    if (!folder.empty()) folder = fs::absolute(folder).lexically_normal().string();
    folder = WithoutTrailingSlash(folder);
    const std::string folderUpper = Upper(folder + "/");

    std::vector<std::string> lines;
    if (!ReadLines(MapFolderIndexFile(programFolder), lines)) {
        platform::ShowMessage(app::ResourceString("No Map Search Index Files"));
        return listed;
    }
    for (const std::string& line : lines) {
        if (state.StopRequested) break;
        if (line.empty() || line[0] == '*') continue;
        const std::string lineFolder = LineFolder(line);
        const bool same = SameText(lineFolder, folder);
        if (!same && !(query.subFolders && Upper(lineFolder).rfind(folderUpper, 0) == 0)) continue;
        const std::string prefix = same ? std::string() : ".." + lineFolder.substr(folder.size());
        IndexFileReader(query, lat, lon, prefix, listed).Read(LineIndexFile(line));
    }
    return listed;
}

bool FindMapImage(const std::string& mapFile, const std::string& imageFile)
{
    return !data::FindMapImageQuietly(mapFile, imageFile).empty();
}

}  // namespace mapview

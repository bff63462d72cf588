// The map search index: folder scan with content checksums, per-folder index files of
// map outlines in WGS 84, and the three searches over them.
#include "mapview/map_index.h"
#include "core/unknown_values.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/comma_fields.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/polygons.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/state_reset.h"
#include "platform/whole_file.h"

namespace mapview {

namespace {

namespace fs = std::filesystem;

constexpr const char* IndexHeader = "Trovimapper Map Search File";
constexpr const char* IndexEnd = "END END END";
constexpr std::int64_t ScanPauseMs = 60000;
// Longer lines are no part of a map file: they are skipped.
constexpr std::size_t MaxLineLength = 4096;
// An index line holds a path of up to PATH_MAX bytes, each escaped (IndexPathText) at worst,
// and, in the folder index, the path of the index file after it.
constexpr std::size_t MaxIndexLineLength = 4 * PATH_MAX;
// An index file's name leaves room for the ".<name>.XXXXXX" temporary it is written through.
constexpr std::size_t MaxIndexFileName = NAME_MAX - 8;
// What the path of that temporary holds beyond the index file's name in "System Files":
// "/.", "." and six letters.
constexpr std::size_t IndexTemporaryPathExtra = 9;
// The letters (beyond controls and separators) that FAT refuses in a file name.
constexpr const char* RefusedByFat = "\"*:<>?|";

std::string Upper(const std::string& text) { return core::UpperCaseText(text); }

// A "\" is a letter of a name on this system, not a separator: only "/" ends a folder.
std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Whether sub is a folder below folder (byte for byte, as the file system tells names apart).
bool IsBelow(const std::string& folder, const std::string& sub)
{
    if (folder.empty() || sub.size() <= folder.size() || !sub.starts_with(folder)) return false;
    return folder.back() == '/' || sub[folder.size()] == '/';
}

// Paths are lines of the index files. A path holding a line break is written as "%" and its
// bytes with "%", CR and LF as "%25", "%0D" and "%0A", so that it reads back whole; every
// other path is written as it is, as it always was: a full path, which begins with "/".
constexpr char EscapedPathMark = '%';
struct PathEscape {
    char byte;
    std::string_view code;  // after a "%"
};
constexpr PathEscape PathEscapes[] = {{'%', "25"}, {'\r', "0D"}, {'\n', "0A"}};

std::string IndexPathText(const std::string& path)
{
    if (path.find_first_of("\r\n") == std::string::npos && !path.starts_with(EscapedPathMark)) return path;
    std::string text(1, EscapedPathMark);
    for (const char c : path) {
        const auto escape = std::find_if(std::begin(PathEscapes), std::end(PathEscapes),
                                         [c](const PathEscape& e) { return e.byte == c; });
        if (escape == std::end(PathEscapes)) {
            text += c;
            continue;
        }
        text += '%';
        text += escape->code;
    }
    return text;
}

// None for an escaped path that the index never wrote (a damaged line).
std::optional<std::string> PathFromIndexText(std::string_view text)
{
    if (!text.starts_with(EscapedPathMark)) return std::string(text);
    std::string path;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        const std::string_view code = text.substr(i + 1, 2);
        const auto escape = std::find_if(std::begin(PathEscapes), std::end(PathEscapes),
                                         [code](const PathEscape& e) { return e.code == code; });
        if (escape == std::end(PathEscapes)) return std::nullopt;
        path += escape->byte;
        i += 2;
    }
    return path;
}

std::string SystemFilesFolder(const std::string& programFolder) { return programFolder + "/System Files"; }

bool ReadIndexLines(const std::string& path, std::vector<std::string>& lines)
{
    return data::ReadBoundedLines(path, lines, MaxIndexLineLength);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// The folder index is synced before its rename, so that a crash leaves the old one or the
// new one whole; the rename need not be durable, as either names index files that are
// checked before use. One that cannot be written stays as it was (or missing), and the
// next scan tries again; the reason is returned.
std::optional<std::string> WriteFolderIndex(const std::string& path, const std::vector<std::string>& lines)
{
    try {
        data::AtomicFileWriter writer(path, data::AtomicFileWriter::Mode::Replace, {}, data::AtomicFileWriter::Links::Replace);
        writer.SkipFolderSync();
        writer.Write(JoinLines(lines));
        writer.Commit();
    } catch (const data::FileWriteError& e) {
        return e.what();
    }
    return std::nullopt;
}

// A folder's index file is a cache, renamed into place without a sync: a file that a crash
// left short lacks its end line, which makes it out of date for the scan and empty for a
// search. The temporaries of killed writes are removed once per scan (RemoveStaleIndexFiles).
void WriteIndexFile(const std::string& path, std::string_view bytes)
{
    data::AtomicFileWriter writer(path, data::AtomicFileWriter::Mode::Replace, {}, data::AtomicFileWriter::Links::Replace);
    writer.SkipSync();
    writer.LeaveStaleTemporaries();
    writer.Write(bytes);
    writer.Commit();
}

void RemoveStaleIndexFiles(const std::string& programFolder)
{
    data::RemoveStaleTemporaries(SystemFilesFolder(programFolder), "",
                                 [](std::string_view target) { return target.ends_with(".ndx1"); });
}

// The first bytes of a name, at most max, not cut inside a UTF-8 letter.
std::string CutAtLetter(const std::string& name, std::size_t max)
{
    if (name.size() <= max) return name;
    std::size_t end = max;
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80; ++back) --end;
    return name.substr(0, end);
}

// The folder index's order: case-insensitive, and lines that differ in case only by their
// bytes, so that equal lines sort together and the order does not depend on the input's.
bool FolderIndexLess(const std::string& a, const std::string& b)
{
    const std::string upperA = Upper(a), upperB = Upper(b);
    return upperA != upperB ? upperA < upperB : a < b;
}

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

// One scanned folder: its map files (sorted by name) and their checksum, and the sizes of
// those that were regular files when the checksum was taken (none for the others).
struct FolderBlock {
    std::string folder;
    std::optional<std::int32_t> checksum;  // none: no map files
    std::vector<std::string> names;
    std::vector<std::optional<std::size_t>> sizes;
};

// An open folder, closed with the scope; fd is -1 when it could not be opened.
struct OpenFolder {
    int fd;
    explicit OpenFolder(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder()
    {
        if (fd >= 0) ::close(fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
};

// The blocks of the folders under root, each folder's after those of its sub-folders, and
// each folder once however links lead back into the tree, and the folders that could not be
// listed whole. False when the walk was stopped (Cancel, the session's end): the blocks are
// then not all there.
bool ScanMapFolders(const std::string& root, bool subFolders, std::vector<FolderBlock>& blocks,
                    std::vector<std::string>& unread)
{
    std::vector<FolderBlock> open;  // the folders being walked, innermost last
    platform::FolderVisitor visitor;
    visitor.enter = [&open](const platform::WalkedFolder& folder) {
        open.push_back({WithoutTrailingSlash(folder.path), std::nullopt, {}, {}});
        return true;
    };
    visitor.entry = [&open](const platform::WalkedFolder&, const platform::FolderEntry& entry) {
        if (!entry.folder && IsMapFileName(entry.name)) {
            FolderBlock& block = open.back();
            std::uint32_t sum = block.checksum ? static_cast<std::uint32_t>(*block.checksum) : 0;
            if (entry.found) sum += static_cast<std::uint32_t>(entry.size) + DosDateTime(entry.modified);
            for (unsigned char c : entry.name) sum += c;
            block.checksum = static_cast<std::int32_t>(sum);
            block.names.push_back(entry.name);
            block.sizes.push_back(entry.regular ? std::optional(static_cast<std::size_t>(entry.size)) : std::nullopt);
        }
        return true;
    };
    visitor.leave = [&open, &blocks](const platform::WalkedFolder&) {
        blocks.push_back(std::move(open.back()));
        open.pop_back();
    };
    platform::FolderWalkOptions options;
    options.subFolders = subFolders;
    options.examine = IsMapFileName;  // the other files are passed by unexamined
    platform::FolderWalkReport report = platform::WalkFolders(root, options, visitor);
    if (report.stopped) return false;
    unread = std::move(report.unread);
    // A root that is gone or cannot be listed holds no maps: its lines are freed.
    if (blocks.empty()) blocks.push_back({root, std::nullopt, {}, {}});
    return true;
}

void AppendLine(std::string& out, std::string_view line)
{
    out += line;
    out += "\r\n";
}

// Datum indices by the names map files give, for one build: most maps of a tree share
// their datum, and the lookup by name compares with every datum of the table.
class DatumNames {
public:
    int Find(const std::string& name)
    {
        const auto known = indices_.find(name);
        if (known != indices_.end()) return known->second;
        const int datum = geodesy::FindDatumIndex(name);
        indices_.emplace(name, datum);
        return datum;
    }

private:
    std::map<std::string, int, std::less<>> indices_;
};

// A map file's datum; on the user datum with the file's own arc-second shift.
struct MapDatum {
    int index;
    double latSeconds, lonSeconds;
};

// The latitude and longitude shift of the query's datum 0.
std::pair<double, double> QueryShift(const MapSearchQuery& query)
{
    return query.ownShiftSeconds.value_or(
        std::pair{core::TheMapSession().AutoShiftLatSeconds, core::TheMapSession().AutoShiftLonSeconds});
}

void AddPoint(std::string& out, int number, double lat, double lon, const MapDatum& datum)
{
    geodesy::ConvertDatumWithShift(datum.index, geodesy::Wgs84DatumIndex, lat, datum.latSeconds, datum.lonSeconds, 0,
                                   0, lon);
    out += std::to_string(number);
    out += "\r\n";
    data::AppendRealField(out, lon, 10, 6);
    out += "\r\n";
    data::AppendRealField(out, lat, 10, 6);
    out += "\r\n";
}

// The index lines of one map file's bytes, appended to out; nothing for a file that is no
// map file. Lines are taken as ReadBoundedLines gives them.
void IndexMapFile(const std::string& path, std::string_view bytes, DatumNames& datums, std::string& out)
{
    const std::string pathText = IndexPathText(path);
    std::vector<std::string_view> lines;
    data::LineCursor cursor(bytes);
    for (std::string_view l; cursor.Next(l);) lines.push_back(l.size() > MaxLineLength ? std::string_view() : l);
    if (lines.empty() || lines[0].find("Trovimapper") == std::string_view::npos) return;
    const auto line = [&lines](std::size_t n) { return n <= lines.size() ? lines[n - 1] : std::string_view(); };
    data::CommaFields f;
    f.Split(line(5));
    const MapDatum datum{datums.Find(f.Text(1, "WGS 84")), f.Float(3, 0.0), f.Float(4, 0.0)};
    f.Split(line(6));
    const double scaleFactor = line(6).find("MSF") != std::string_view::npos ? f.Float(2, 1.0) : 1.0;
    for (std::string_view text : {std::string_view("*MAP*"), std::string_view(pathText), std::string_view("*NAME*"),
                                  line(2), std::string_view("*IMAGE*"), line(3)})
        AppendLine(out, text);
    bool pointCountGiven = false;
    for (std::size_t n = 7; n <= lines.size(); ++n) {
        // Most lines are calibration points: their first field is enough to pass them by.
        const std::string_view l = lines[n - 1];
        if (l.substr(0, l.find(',')).find("MM") == std::string_view::npos) continue;
        f.Split(l);
        const std::string key = f.Text(1, "");
        if (key.find("MM0") != std::string::npos) {
            AppendLine(out, "*MM0*");
            AppendLine(out, f.Text(2, "Yes"));
        } else if (key.find("MMPNUM") != std::string::npos) {
            AppendLine(out, "*MMPNUM*");
            AppendLine(out, f.Text(2, "4"));
            pointCountGiven = true;
        } else if (key.find("MMPLL") != std::string::npos) {
            if (!pointCountGiven) AppendLine(out, "*MMPNUM*"), AppendLine(out, "4");
            pointCountGiven = true;
            AddPoint(out, f.Int(2, 1), f.Float(4, 0.0), f.Float(3, 0.0), datum);
        } else if (key.find("MM1C") != std::string::npos) {
            AppendLine(out, "*MMPNUM*");
            AppendLine(out, "4");
            static constexpr int lonFields[4] = {2, 4, 8, 6};
            for (int i = 0; i < 4; ++i)
                AddPoint(out, i + 1, f.Float(lonFields[i] + 1, 0.0), f.Float(lonFields[i], 0.0), datum);
        } else if (key.find("MM1B") != std::string::npos) {
            AppendLine(out, "*MM1B*");
            data::AppendRealField(out, f.Float(2, 99999.0) * scaleFactor, 20, 6);
            out += "\r\n";
        }
    }
    AppendLine(out, "*CHECK*");
    AppendLine(out, "*END*");
    AppendLine(out, "");
}

using FolderIndex = std::vector<std::string>;

// An index file of ours is named by a plain file name inside "System Files": no folder
// separator, no control character (a NUL would cut the name the system sees), not "." or
// "..", and the index file ending.
bool IsOwnIndexFileName(std::string_view name)
{
    constexpr std::string_view ending = ".NDX1";
    const std::string text(name);
    return name != "." && name != ".." && name.size() >= ending.size() &&
           Upper(text.substr(text.size() - ending.size())) == ending && core::BlankFileNameBreaks(text) == text;
}

// A folder index line: the searched folder, a comma, and the full path of its index file,
// which is our "System Files" folder, "/" and the index file's name.
struct IndexLine {
    std::string folder;
    std::string file;  // the plain name inside "System Files"
};

// The line as written by the scan; none for a freed line and for a line of a foreign or
// hand-edited folder index that names anything else, which is dropped: the file it names is
// neither read, written nor deleted. The index file's name is taken after the last comma
// before our folder, so that a comma in a folder's path (the program's included) does not
// split the line.
std::optional<IndexLine> ParseIndexLine(const std::string& systemFiles, std::string_view line)
{
    if (line.empty() || line[0] == '*' || line.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string marker = "," + systemFiles + "/";
    const std::size_t at = line.rfind(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(at + marker.size());
    std::optional<std::string> folder = PathFromIndexText(line.substr(0, at));
    if (!folder || !IsOwnIndexFileName(name)) return std::nullopt;
    return IndexLine{std::move(*folder), std::string(name)};
}

std::string IndexLineText(const std::string& systemFiles, const IndexLine& line)
{
    return IndexPathText(line.folder) + "," + systemFiles + "/" + line.file;
}

// Deletes an index file of ours by its name in the open "System Files" folder, never by a
// path that could be walked again through links; a link put in its place is left alone, and
// so is what it leads to.
void RemoveOwnIndexFile(const OpenFolder& systemFiles, const std::string& name)
{
    struct stat st {};
    if (systemFiles.fd >= 0 && ::fstatat(systemFiles.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
        ::unlinkat(systemFiles.fd, name.c_str(), 0);
}

// False when the index exists but cannot be read: written again from one scan's folders,
// it would lose every other folder's line.
bool LoadFolderIndex(const std::string& path, FolderIndex& lines)
{
    std::string bytes;
    if (platform::ReadFileForRewrite(path, bytes) == platform::FileRead::Failed) return false;
    data::SplitBoundedLines(bytes, lines, MaxIndexLineLength);
    std::sort(lines.begin(), lines.end(), FolderIndexLess);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return true;
}

// An index written before map paths holding a line feed were escaped holds such a path cut
// over two lines: a line feed without its carriage return.
bool HoldsCutPath(const std::string& indexFile)
{
    std::string bytes;
    if (!data::ReadWholeFile(indexFile, bytes)) return true;
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        if (at == 0 || bytes[at - 1] != '\r') return true;
    return false;
}

bool IndexIsCurrent(const std::string& indexFile, const FolderBlock& block)
{
    // Only the header lines and the end line are needed: a rescan reads no more of an
    // unchanged index.
    std::ifstream in(indexFile, std::ios::binary);
    std::string lines[3];
    for (std::string& line : lines) {
        if (!std::getline(in, line) || line.size() > MaxIndexLineLength) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    const std::optional<std::string> folder = PathFromIndexText(lines[1]);
    if (!folder || WithoutTrailingSlash(*folder) != block.folder) return false;
    int stored = 0;
    if (!core::TryStrToInt(lines[2], stored) || stored != *block.checksum) return false;
    const std::string end = std::string(IndexEnd) + "\r\n";
    std::string tail(end.size(), '\0');
    in.seekg(-std::streamoff(end.size()), std::ios::end);
    if (!in.read(tail.data(), std::streamsize(tail.size())) || tail != end) return false;
    const bool lineFeedNames = std::any_of(block.names.begin(), block.names.end(), [](const std::string& name) {
        return name.find('\n') != std::string::npos;
    });
    return !lineFeedNames || !HoldsCutPath(indexFile);
}

// The folder index while a scan changes it: its lines, the index file of each folder (by its
// path, byte for byte), and the index files its lines name (freed lines name none), with our
// "System Files" folder open.
struct FolderIndexLines {
    std::string systemFiles;
    OpenFolder systemFilesFolder;
    FolderIndex lines;
    std::map<std::string, std::string> files;
    std::set<std::string> named;
    std::multiset<std::string> namedFolded;  // the same in upper case

    // A foreign line is freed, and so is a second line of a folder or of an index file: the
    // folder gets an index file of its own, which no other folder's index overwrites.
    FolderIndexLines(const std::string& programFolder, FolderIndex loaded)
        : systemFiles(SystemFilesFolder(programFolder)), systemFilesFolder(systemFiles), lines(std::move(loaded))
    {
        for (std::string& line : lines) {
            if (line.empty() || line[0] == '*') continue;
            const std::optional<IndexLine> own = ParseIndexLine(systemFiles, line);
            if (!own || named.contains(own->file) || !files.emplace(own->folder, own->file).second) {
                line = "*";
                continue;
            }
            Name(own->file);
        }
    }

    // "<last name>.ndx1", or with "_1", "_2"... when that file exists or a line names it in
    // any case (the settings may lie on a file system that ignores case). The name is one that
    // every file system takes, wherever the settings lie: a control character, a separator or
    // a letter FAT refuses becomes a blank (so that the name also reads back as our own), a
    // name not in UTF-8 is read in the code page, and a long last name is cut so that the
    // name and the path of the temporary it is written through fit the system's limits.
    std::string NewIndexFileName(const std::string& folder) const
    {
        std::string base = core::BlankFileNameBreaks(fs::path(folder).filename().string());
        for (char& c : base)
            if (std::string_view(RefusedByFat).find(c) != std::string_view::npos) c = ' ';
        if (!platform::IsUtf8(base)) base = platform::Cp1252ToUtf8(base);
        const std::size_t used = systemFiles.size() + IndexTemporaryPathExtra;
        const std::size_t room = used < PATH_MAX - 1 ? std::min(MaxIndexFileName, PATH_MAX - 1 - used) : 0;
        const auto taken = [this](const std::string& name) {
            struct stat st {};
            return namedFolded.contains(Upper(name)) ||
                   ::fstatat(systemFilesFolder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        };
        for (int n = 0;; ++n) {
            const std::string ending = (n == 0 ? std::string() : "_" + std::to_string(n)) + ".ndx1";
            const std::string name = CutAtLetter(base, room > ending.size() ? room - ending.size() : 0) + ending;
            if (!taken(name)) return name;
        }
    }
    void Name(const std::string& file)
    {
        named.insert(file);
        namedFolded.insert(Upper(file));
    }
    void Unname(const std::string& file)
    {
        named.erase(file);
        if (const auto folded = namedFolded.find(Upper(file)); folded != namedFolded.end()) namedFolded.erase(folded);
    }

    // Frees the line of the folder: its index file is deleted and the line becomes "*".
    void Free(const std::string& folder)
    {
        const auto freed = files.find(folder);
        if (freed == files.end()) return;
        RemoveOwnIndexFile(systemFilesFolder, freed->second);
        for (std::string& line : lines) {
            const std::optional<IndexLine> own = ParseIndexLine(systemFiles, line);
            if (own && own->folder == folder && own->file == freed->second) line = "*";
        }
        Unname(freed->second);
        files.erase(freed);
    }

    // Frees the lines of the folders under root that the scan's walk did not reach (gone, or
    // reached now only through a link and walked where the link leads): their maps would be
    // found at paths the walk no longer gives, or twice. The lines below a folder that could
    // not be listed stay: what it holds is not known.
    void FreeUnwalked(const std::string& root, const std::set<std::string>& walked,
                      const std::vector<std::string>& unread)
    {
        std::vector<std::string> stale;
        for (const auto& [folder, file] : files) {
            const auto belowUnread = [&folder = folder](const std::string& u) { return IsBelow(u, folder); };
            if (IsBelow(root, folder) && !walked.contains(folder) &&
                std::none_of(unread.begin(), unread.end(), belowUnread))
                stale.push_back(folder);
        }
        for (const std::string& folder : stale) Free(folder);
    }
};

// None, or why the folder's index file could not be written: it then stays out of date and
// is tried again by the next scan.
std::optional<std::string> IndexMapFolder(const FolderBlock& block, FolderIndexLines& index, DatumNames& datums)
{
    std::string& indexName = index.files[block.folder];
    if (indexName.empty()) {
        indexName = index.NewIndexFileName(block.folder);
        index.lines.push_back(IndexLineText(index.systemFiles, {block.folder, indexName}));
        index.Name(indexName);
    }
    const std::string indexFile = index.systemFiles + "/" + indexName;
    if (IndexIsCurrent(indexFile, block)) return std::nullopt;
    data::StoreStatus().SetStatusText(0, core::ResourceString("Indexing Maps") + " - " +
                                             platform::PathInMessage(fs::path(block.folder).filename().string()));
    data::StoreStatus().ProcessMessages();
    std::string out;
    AppendLine(out, IndexHeader);
    AppendLine(out, IndexPathText(block.folder));
    AppendLine(out, std::to_string(*block.checksum));
    const OpenFolder dir(block.folder);
    std::string bytes;
    for (std::size_t i = 0; i < block.names.size(); ++i)
        if (dir.fd >= 0 && block.sizes[i] && data::ReadStatedFileAt(dir.fd, block.names[i], *block.sizes[i], bytes))
            IndexMapFile(block.folder + "/" + block.names[i], bytes, datums, out);
    AppendLine(out, IndexEnd);
    // The write renames a new file over the name: a link in its place is replaced, not followed.
    try {
        WriteIndexFile(indexFile, out);
    } catch (const data::FileWriteError& e) {
        return e.what();
    }
    return std::nullopt;
}

// Clears a flag however the scope ends.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard()
    {
        flag = false;
        data::StoreStatus().SetStatusText(0, "");
    }
};

// One map record of an index file while it is read.
struct IndexRecord {
    std::string path, name, image;  // image: the map file's line 3 as it holds it
    double scale = core::Unknown;
    int count = 0;
    bool valid = true;
    std::array<double, MaxOutlinePoints + 1> lat{}, lon{};
};

class IndexFileReader {
public:
    // loadedMap: the query's as the index holds it (SearchedFolder).
    IndexFileReader(const MapSearchQuery& q, const std::string& loadedMap, double wgsLat, double wgsLon,
                    std::string prefix, std::vector<std::string>& listed)
        : q_(q), loadedMap_(loadedMap), wgsLat_(wgsLat), wgsLon_(wgsLon), prefix_(std::move(prefix)), listed_(listed)
    {}

    // A file without its end line was cut short: it answers nothing until the next scan
    // rebuilds it.
    void Read(const std::string& indexFile)
    {
        if (!ReadIndexLines(indexFile, lines_) || lines_.empty() || lines_.back() != IndexEnd) return;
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
            Next(value);
            const std::optional<std::string> path = PathFromIndexText(value);
            if (!path) {
                rec_.valid = false;
                SkipToEnd();
                return;
            }
            rec_.path = *path;
            if (q_.mode == MapSearchMode::BestMap && rec_.path == loadedMap_) SkipToEnd();
        } else if (key == "*NAME*") {
            Next(rec_.name);
        } else if (key == "*IMAGE*") {
            Next(rec_.image);
        } else if (key == "*MM1B*") {
            Next(value);
            rec_.scale = core::TextToFloat(value);
            if (q_.largestScale != core::Unknown && rec_.scale > q_.largestScale) {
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
        if (!core::TryStrToInt(core::TrimBlanks(value), n) || n < 0 || n > MaxOutlinePoints) {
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
            if (!core::TryStrToInt(core::TrimBlanks(number), k) || k < 1 || k > MaxOutlinePoints) {
                rec_.valid = false;
                SkipToEnd();
                return;
            }
            Next(lonText);
            Next(latText);
            rec_.lon[static_cast<std::size_t>(k)] = core::TextToFloat(lonText);
            rec_.lat[static_cast<std::size_t>(k)] = core::TextToFloat(latText);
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
            const auto [shiftLat, shiftLon] = QueryShift(q_);
            for (int i = 0; i < rec_.count; ++i) {
                double lat = lats[static_cast<std::size_t>(i)], lon = lons[static_cast<std::size_t>(i)];
                geodesy::ConvertDatumWithShift(geodesy::Wgs84DatumIndex, q_.datum, lat, 0, 0, shiftLat, shiftLon, lon);
                outline.Lat[static_cast<std::size_t>(i)] = lat;
                outline.Lon[static_cast<std::size_t>(i)] = lon;
            }
            if (data::PolygonsOverlapXY(outline.PointCount, outline.Lat, outline.Lon,
                                        static_cast<int>(q_.viewLat.size()), q_.viewLat, q_.viewLon))
                q_.outlines->push_back(outline);
            return;
        }
        if (!data::PointInPolygon(rec_.count, lats, lons, wgsLon_, wgsLat_)) return;
        if (q_.mode == MapSearchMode::BestMap) {
            if (q_.movingMapOnly && core::TheSettings().IgnoreMapWithError && !FindMapImage(rec_.path, rec_.image))
                rec_.scale = UnusableMapScale;
            // Within the pause since the last scan a map may have gone: the answer names one there.
            if (rec_.scale != core::Unknown && rec_.scale < state.BestMapScale && core::FileExists(rec_.path)) {
                state.BestMapFile = rec_.path;
                state.BestMapScale = rec_.scale;
            }
            return;
        }
        const std::string name = fs::path(rec_.path).filename().string();
        const std::string entry = prefix_.empty() ? name : prefix_ + "/" + name;
        listed_.push_back(entry);
        ++listedInFile_;
        if (q_.onListed) q_.onListed(entry, listedInFile_);  // a search without a window lists nothing on the way
        data::StoreStatus().ProcessMessages();
    }

    const MapSearchQuery& q_;
    const std::string& loadedMap_;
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
const platform::StateReset mapIndexReset{"mapview/map_index", ResetMapIndexState};

std::string MapFolderIndexFile(const std::string& programFolder)
{
    return SystemFilesFolder(programFolder) + "/MapFolderIndex.fdx1";
}

namespace {

// At each request of the user; for the program's own searches once for each reason, so that
// a scan or search that meets the same one again says nothing.
IndexUpdate ReportIndexWriteError(IndexRequest request, const std::string& error, std::string& said)
{
    if (request == IndexRequest::Quiet) return IndexUpdate::Unsaved;
    const bool known = !MapIndex().ReportedIndexWriteErrors.insert(error).second;
    if (request == IndexRequest::User || !known)
        said = core::ResourceString("The Map Search Index could not be saved") + "\n\n" + error;
    return IndexUpdate::Unsaved;
}

bool InTree(const ScannedTree& tree, const std::string& folder)
{
    return folder == tree.folder || (tree.subFolders && IsBelow(tree.folder, folder));
}

// Whether a scan of the pause read the tree.
bool Scanned(const ScannedTree& tree)
{
    return std::any_of(MapIndex().ScannedTrees.begin(), MapIndex().ScannedTrees.end(), [&tree](const ScannedTree& t) {
        return InTree(t, tree.folder) && (t.subFolders || !tree.subFolders);
    });
}

// Ready, or Unsaved (said) when the index of a folder of the tree could not be saved.
IndexUpdate TreeOutcome(const ScannedTree& tree, IndexRequest request, std::string& said)
{
    for (const auto& [folder, error] : MapIndex().UnsavedFolders)
        if (InTree(tree, folder)) return ReportIndexWriteError(request, error, said);
    return IndexUpdate::Ready;
}

}  // namespace

void MarkMapIndexOutOfDate()
{
    MapIndex().LastIndexUpdateTime.reset();
    MapIndex().ScannedTrees.clear();
}

void PruneMapFolderIndex(const std::string& programFolder)
{
    const std::string path = MapFolderIndexFile(programFolder);
    std::vector<std::string> lines;
    if (!ReadIndexLines(path, lines)) return;
    const std::string systemFiles = SystemFilesFolder(programFolder);
    const OpenFolder systemFilesFolder(systemFiles);
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const std::optional<IndexLine> own = ParseIndexLine(systemFiles, line);
        if (!own) continue;
        if (core::DirectoryExists(own->folder))
            kept.push_back(line);
        else
            RemoveOwnIndexFile(systemFilesFolder, own->file);
    }
    // One that cannot be written keeps its lines; the first scan meets the reason and says it.
    WriteFolderIndex(path, kept);
}

std::string SearchedFolder(const std::string& folder)
{
    const std::string given = WithoutTrailingSlash(folder);
    if (given.empty()) return given;
    std::error_code ec;
    const fs::path full = fs::absolute(given, ec);
    return ec ? given : platform::StoredPath(WithoutTrailingSlash(full.lexically_normal().string()));
}

bool MapIndexInUse() { return MapIndex().ScanRunning || MapIndex().SearchRunning; }

void ShowMapSearchRunning()
{
    platform::ShowMessage(
        core::ResourceString("A map search is running already: this one was not made. Try again "
                             "when it has ended."));
}

namespace {

// What a scan or search has to tell the user goes to `said`: it is shown once the index is
// free again, so that the requests held behind it are served while the box waits for him.
IndexUpdate ScanMapSearchIndex(const std::string& programFolder, const std::string& root, bool subFolders,
                               IndexRequest request, std::string& said)
{
    MapIndexState& state = MapIndex();
    // The index is being replaced or read: what a second scan wrote could not be trusted by
    // the one running, nor what it left by a search made now.
    if (MapIndexInUse()) return IndexUpdate::Busy;
    FlagGuard running(state.ScanRunning);
    const std::string indexPath = MapFolderIndexFile(programFolder);
    const ScannedTree tree{SearchedFolder(root), subFolders};
    // Without a folder index (none yet, or deleted by Re-index Map Files) no tree is indexed.
    const bool paused = state.LastIndexUpdateTime && core::FileExists(indexPath) &&
                        std::llabs(platform::GetClock().TickCount() - *state.LastIndexUpdateTime) < ScanPauseMs;
    // No scan within the minute of a tree read: its index is as the last scan left it. A tree
    // no scan of the pause read may have no index yet.
    if (paused && Scanned(tree)) return TreeOutcome(tree, request, said);
    data::StoreStatus().SetStatusText(0, core::ResourceString("Scanning Maps"));
    state.ScanRoot = tree.folder + "/";
    state.ScanSubFolders = subFolders;
    std::error_code ec;
    fs::create_directories(SystemFilesFolder(programFolder), ec);
    RemoveStaleIndexFiles(programFolder);

    FolderIndex loaded;
    if (!LoadFolderIndex(indexPath, loaded))
        return ReportIndexWriteError(
            request, core::ResourceString("Cannot open file %1", {platform::PathInMessage(indexPath)}), said);
    std::vector<FolderBlock> blocks;
    std::vector<std::string> unread;
    if (!ScanMapFolders(tree.folder, subFolders, blocks, unread)) {
        // The folders not reached would read as holding no maps: the index stays as it was.
        said = core::ResourceString("The map search was stopped while the map folders were read: "
                                    "the Map Search Index was not brought up to date and no map "
                                    "was searched for.");
        return IndexUpdate::Stopped;
    }
    FolderIndexLines index(programFolder, loaded);
    std::set<std::string> walked;
    for (const FolderBlock& block : blocks) walked.insert(block.folder);
    if (subFolders) index.FreeUnwalked(tree.folder, walked, unread);
    DatumNames datums;
    std::map<std::string, std::string> unsaved;
    bool whole = true;
    for (const FolderBlock& block : blocks) {
        if (state.StopRequested || platform::NobodyAnswers()) {
            whole = false;
            break;
        }
        if (!block.checksum)
            index.Free(block.folder);
        else if (const std::optional<std::string> error = IndexMapFolder(block, index, datums))
            unsaved.emplace(block.folder, *error);
    }
    std::sort(index.lines.begin(), index.lines.end(), FolderIndexLess);
    if (index.lines != loaded || !core::FileExists(indexPath)) {
        if (const std::optional<std::string> error = WriteFolderIndex(indexPath, index.lines)) {
            // A folder whose line the saved folder index lacks has no index a search could find.
            const std::set<std::string> saved(loaded.begin(), loaded.end());
            for (const FolderBlock& block : blocks)
                if (const auto file = index.files.find(block.folder);
                    block.checksum && file != index.files.end() &&
                    !saved.contains(IndexLineText(index.systemFiles, {block.folder, file->second})))
                    unsaved.emplace(block.folder, *error);
        }
    }
    // Each folder indexed is whole; a stopped scan leaves the rest to the next, not to the pause.
    if (whole) {
        std::erase_if(state.UnsavedFolders, [&tree](const auto& folder) { return InTree(tree, folder.first); });
        if (!paused) {
            state.LastIndexUpdateTime = platform::GetClock().TickCount();
            state.ScannedTrees.clear();
        }
        state.ScannedTrees.push_back(tree);
    }
    for (auto& [folder, error] : unsaved) state.UnsavedFolders[folder] = std::move(error);
    // A reason that no folder holds any more is said again when it comes back.
    std::erase_if(state.ReportedIndexWriteErrors, [&state](const std::string& error) {
        return std::none_of(state.UnsavedFolders.begin(), state.UnsavedFolders.end(),
                            [&error](const auto& folder) { return folder.second == error; });
    });
    data::StoreStatus().ProcessMessages();
    return TreeOutcome(tree, request, said);
}

std::optional<std::vector<std::string>> ReadMapSearchIndex(const std::string& programFolder,
                                                           const MapSearchQuery& query, std::string& said)
{
    std::vector<std::string> listed;
    MapIndexState& state = MapIndex();
    if (MapIndexInUse()) return std::nullopt;
    FlagGuard running(state.SearchRunning);
    data::StoreStatus().SetStatusText(0, core::ResourceString("Scanning Maps"));
    state.BestMapScale = NoBestMapScale;
    double lat = query.lat, lon = query.lon;
    const auto [shiftLat, shiftLon] = QueryShift(query);
    geodesy::ConvertDatumWithShift(query.datum, geodesy::Wgs84DatumIndex, lat, shiftLat, shiftLon, 0, 0, lon);

    const std::string folder = SearchedFolder(query.folder);
    // The loaded map opened under another spelling of its name is still the loaded map.
    const std::string loadedMap = query.mode == MapSearchMode::BestMap ? SearchedFolder(query.loadedMap) : "";
    std::vector<std::string> lines;
    if (!ReadIndexLines(MapFolderIndexFile(programFolder), lines)) {
        said = core::ResourceString("No Map Search Index Files");
        return std::nullopt;
    }
    const std::string systemFiles = SystemFilesFolder(programFolder);
    for (const std::string& line : lines) {
        if (state.StopRequested) break;
        const std::optional<IndexLine> own = ParseIndexLine(systemFiles, line);
        if (!own) continue;
        const bool same = own->folder == folder;
        if (!same && !(query.subFolders && IsBelow(folder, own->folder))) continue;
        std::string prefix;
        if (!same) {
            const std::string rest = own->folder.substr(folder.size());
            prefix = rest.starts_with('/') ? ".." + rest : "../" + rest;
        }
        IndexFileReader(query, loadedMap, lat, lon, prefix, listed).Read(systemFiles + "/" + own->file);
    }
    return listed;
}

// What a scan or search said, now that the index is free. A stop asked of it ended with it:
// the requests served while the box waits must not stop.
void SayWhenIndexFree(const std::string& said)
{
    if (said.empty()) return;
    MapIndex().StopRequested = false;
    platform::ShowMessage(said);
}

}  // namespace

IndexUpdate UpdateMapSearchIndex(const std::string& programFolder, const std::string& root, bool subFolders,
                                 IndexRequest request)
{
    std::string said;
    const IndexUpdate update = ScanMapSearchIndex(programFolder, root, subFolders, request, said);
    SayWhenIndexFree(said);
    return update;
}

std::optional<std::vector<std::string>> SearchMapIndex(const std::string& programFolder, const MapSearchQuery& query)
{
    std::string said;
    std::optional<std::vector<std::string>> listed = ReadMapSearchIndex(programFolder, query, said);
    SayWhenIndexFree(said);
    return listed;
}

bool FindMapImage(const std::string& mapFile, const std::string& imageText)
{
    return !data::FindMapImageQuietly(mapFile, imageText).empty();
}

}  // namespace mapview

// POI sets: listing, the shapefile with its table, the symbol files and the priority renames.
#include "data/poi_sets.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/file_command_scope.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/shapefile_points.h"
#include "data/shapefile_writer.h"
#include "data/xbase.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/file_rename.h"
#include "platform/folder_walk.h"
#include "platform/profile_file.h"
#include "platform/system_reason.h"

#include <algorithm>
#include <filesystem>

namespace data {

namespace fs = std::filesystem;

namespace {

// Stores a POI set as a group of files that share one stem, priority then name, in the folder
// POIs/group/owner. SavePoiSet writes the points of point set 1 through WritePoiShapefile and then
// the symbol files; OpenPoiShapefile loads a shapefile back into that same point set. PoiSetsIn
// gets priority and name from the file names, so GetPriorityText and its splitting must agree.
// ChangePoiPriority renames the group as a unit and then rewrites the names held in the ".stb"
// file.
constexpr const char* kCreatedBy = "Created by Trovimapper";
// The set's files, in the order a priority change renames them.
constexpr const char* kSetExtensions[] = {".bmp", ".nic", ".shp", ".shx", ".dbf", ".stb", ".txt"};

// The path operator drops `folder` when `name` is an absolute path, so names typed by the user
// must pass IsSafePoiName before they come here.
std::string Join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// A "\" is a letter of a name here: only "/" parts folders.
bool HasFolder(const std::string& path) { return path.find('/') != std::string::npos; }

std::string PoiAttr(TXBase& table, const char* field)
{
    // Trimmed twice: a field padded with NUL characters has nothing to trim at its end until those
    // have become blanks.
    std::string text = core::TrimBlanks(table.GetFieldByName(field));
    for (char& c : text)
        if (c == '\0') c = ' ';
    return core::TrimBlanks(text);
}

std::string StbText(const std::string& icon, const std::string& name, const std::string& nic, const std::string& txt,
                    std::uint32_t colour)
{
    std::string out;
    AppendFileLine(out, "[main]");
    AppendFileLine(out, "icon=" + icon);
    AppendFileLine(out, "name=" + core::UpperCaseText(name));
    AppendFileLine(out, "nexusicon=" + nic);
    AppendFileLine(out, "description=" + txt);
    // The lowest byte goes first: 0xFF8000 is written as "0,128,255".
    AppendFileLine(out, "iconcolor=" + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
                            std::to_string((colour >> 16) & 0xFF));
    return out;
}

}  // namespace

// Makes the front part of a file stem: "5" gives "05 ", "12" gives "12 " and an empty text "01 ".
// The closing blank is what PoiSetsIn splits at.
std::string GetPriorityText(const std::string& priority)
{
    std::string p = core::Truncated(core::TrimBlanks(priority), 10);
    if (p.empty()) p = "01";
    if (p.size() == 1) p = "0" + p;
    return p + " ";
}

// A name becomes one part of a path, so it may not be blank, be a single dot, or hold "..", a "/"
// or a control character.
bool IsSafePoiName(const std::string& name)
{
    if (core::IsBlank(name) || name == "." || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: accented letters would otherwise be negative,
        // fall below 0x20 and be refused.
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::string PoiNameRefusedText(const std::string& name)
{
    return core::ResourceString(
        "\"%1\" cannot be used as a POI name: it must not hold a folder separator, \"..\" or a control character",
        {name});
}

std::vector<std::string> PoiSubfolders(const std::string& folder)
{
    // The walk's first level alone: it takes a folder once, whether by its name or by links,
    // and passes over a link back to the folder or up the tree.
    std::vector<std::string> names;
    platform::FolderVisitor visitor;
    visitor.enter = [&names](const platform::WalkedFolder& sub) {
        // The folder itself comes with an empty name and must be entered. For a subfolder the
        // closing separator is cut off, and false keeps the walk from going deeper.
        if (sub.sub.empty()) return true;
        names.push_back(sub.sub.substr(0, sub.sub.size() - 1));
        return false;
    };
    platform::WalkFolders(folder, {}, visitor);
    // Gives the list a fixed order, whatever order the walk met the folders in.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<PoiSetEntry> PoiSetsIn(const std::string& ownerFolder)
{
    std::vector<PoiSetEntry> sets;
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(ownerFolder, entries);
    for (const platform::FolderEntry& entry : entries) {
        if (entry.folder || core::UpperCaseText(fs::path(entry.name).extension().string()) != ".SHP") continue;
        const std::string stem = entry.name.substr(0, entry.name.find('.'));
        // Split at the first blank alone, so the name keeps its own: "05 Gas Station" is priority
        // 5 and "Gas Station". A front part that isn't a number counts as 1.
        const std::size_t blank = stem.find(' ');
        PoiSetEntry s;
        if (blank == std::string::npos) {
            s.Name = stem;
        } else {
            s.Priority = core::StrToIntDef(core::Truncated(stem.substr(0, blank), 4), 1);
            s.Name = stem.substr(blank + 1);
        }
        sets.push_back(s);
    }
    return sets;
}

// Packs one bit per pixel, set where the pixel is not white, lowest bit first. `x` runs outside
// and `y` downwards inside, so in an 8 by 8 symbol the first byte has pixel (0, 7) in bit 0 and
// pixel (0, 0) in bit 7.
std::string NicBytes(const PoiSymbol& s)
{
    std::string bytes;
    unsigned char current = 0;
    int bit = 0;
    for (int x = 0; x < s.Height; ++x)
        for (int y = s.Width - 1; y >= 0; --y) {
            // The outer loop runs to the height and the inner one to the width, so in a symbol
            // that isn't square some pairs lie outside it. They are not looked up but still use a
            // bit, which keeps the total at width times height.
            if (x < s.Width && y < s.Height && !s.White(x, y)) current |= static_cast<unsigned char>(1u << bit);
            if (++bit == 8) {
                bytes.push_back(char(current));
                current = 0, bit = 0;
            }
        }
    // Writes out a last, partly filled byte with its upper bits 0: 25 pixels take 4 bytes.
    if (bit > 0) bytes.push_back(char(current));
    return bytes;
}

// The last pixel that isn't white decides, so a symbol of several colours gives a single one; an
// all-white symbol stays white.
std::uint32_t PoiSymbolColour(const PoiSymbol& s)
{
    std::uint32_t colour = 0xFFFFFF;
    for (std::uint32_t p : s.Pixels)
        if (p != 0xFFFFFF) colour = p;
    return colour;
}

bool WritePoiShapefile(const std::string& shpPath)
{
    BusyFileCommand busy;
    try {
        ShapefileWriter w(shpPath, ShpPoint, PointTableFields, 1000.0);
        for (const PointRecord* p = PointSetTable[1].Head; p; p = p->Next) {
            // Unused positions get neither a record nor a shape.
            if (!IsUsedPosition(p->Lat, p->Lon)) continue;
            double lat = p->Lat, lon = p->Lon;
            // The file holds WGS 84 whatever datum the map works in; OpenPoiShapefile converts the
            // other way.
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
            const std::string name = core::UpperCaseText(p->Name);
            // Each record is paired with the shape added just after it. The reader matches names
            // to points by this order alone.
            w.AddRecord({CoordinateField(lat), CoordinateField(lon), core::PadRightSpaces(name, 20),
                         core::UpperCaseText(p->Aux1), core::UpperCaseText(p->Aux2), core::UpperCaseText(p->Aux3),
                         name});
            w.AddPoint(lon, lat);
        }
        // Comes after the last point; a write error before it goes to the catch, and the commit is
        // not made.
        w.Commit();
        return true;
    } catch (const FileWriteError& e) {
        ShowFileError(e.what());
        return false;
    }
}

bool OpenPoiShapefile(const std::string& shpPath)
{
    BusyFileCommand busy;
    std::string bytes;
    if (!ReadDataFileOrReport(shpPath, bytes)) return false;
    int type = 0;
    std::vector<ShapeRecordPoint> records;
    // The contents are checked before point set 1 is touched, so a wrong file leaves it as it was.
    if (!ParseShapefilePoints(bytes, type, records) || !IsPointShapeType(type)) {
        platform::ShowMessage(platform::PathInMessage(shpPath) + " " + core::ResourceString("is Not a Point File"));
        return false;
    }
    PointSetTable[1].SetName = core::FileNameAsText(shpPath);
    PointSetTable[1].SetShown = true;
    PointHooks().ShowPointsOnMap();
    // Points are gathered here and moved into the set only after the last record, so an error in
    // the table leaves the set's points in place. Its name and shown flag have already changed by
    // then.
    PointChain chain;
    try {
        TXBase table;
        table.SetFilename(shpPath);
        table.SetActive(true);
        for (const ShapeRecordPoint& r : records) {
            if (r.Usable) {
                double lat = r.Y, lon = r.X;
                geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, lat, lon);
                // Without a usable table the points are still loaded, with empty names and texts.
                const bool named = table.Active() && table.RecordCount() > 0;
                chain.Append(named ? PoiAttr(table, "NAME") : std::string(), named ? PoiAttr(table, "AUX1") : "", 0,
                             core::NoAltitude, named ? PoiAttr(table, "AUX3") : "", named ? PoiAttr(table, "AUX2") : "",
                             lon, lat);
            }
            // Steps for unusable shapes too. If shape 2 were skipped without this, shape 3 would
            // get the name from row 2.
            if (table.Active()) table.Next();
        }
    } catch (const EXBaseException& e) {
        platform::ShowMessage(shpPath + ": " + e.what());
        return false;
    }
    chain.MoveToSet(1);
    data::StoreMapView().RedrawMapObjects();
    PointHooks().UpdateSetRow(1);
    return true;
}

bool SavePoiSet(PoiSaveRequest& r)
{
    // All three names become folder or file names, so they are checked before any path is built or
    // any folder made.
    for (const std::string* n : {&r.Group, &r.Owner, &r.Name})
        if (!IsSafePoiName(*n)) {
            platform::ShowMessage(PoiNameRefusedText(*n));
            return false;
        }
    if (r.SymbolBitmap.empty()) {
        platform::ShowMessage(core::ResourceString("A Symbol has not been selected"));
        return false;
    }
    const std::string folder = Join(Join(Join(r.Base, "POIs"), r.Group), r.Owner);
    const std::string stem = GetPriorityText(r.Priority) + r.Name;
    try {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The error code is turned into the exception that the writes below use, so one catch
        // reports both.
        if (ec)
            throw FileWriteError(core::ResourceString("Cannot create folder %1", {platform::PathInMessage(folder)}));
        // Returns without a message of its own, because WritePoiShapefile has already shown the
        // reason.
        if (!WritePoiShapefile(Join(folder, stem + ".shp"))) return false;
        const std::uint32_t colour = PoiSymbolColour(r.Symbol);
        // A "/" marks a file chosen from elsewhere: it is copied into the set, and the request
        // then holds the bare new name. A name without one is kept as it stands and no copy is
        // made.
        if (HasFolder(r.SymbolBitmap)) {
            core::CopyFileLZ(r.SymbolBitmap, Join(folder, stem + ".bmp"));
            r.SymbolBitmap = stem + ".bmp";
        }
        // Made from the symbol's pixels when none was named or when the named one lies in another
        // folder.
        if (HasFolder(r.SymbolNic) || r.SymbolNic.empty()) {
            WriteFileAtomically(Join(folder, stem + ".nic"), NicBytes(r.Symbol));
            r.SymbolNic = stem + ".nic";
        }
        // Written after the two steps above, since it records the file names they may have
        // changed.
        WriteFileAtomically(Join(folder, stem + ".stb"), StbText(r.SymbolBitmap, r.Name, r.SymbolNic, stem + ".txt", colour));
        // An existing description is left alone, so saving again doesn't overwrite text put there
        // since.
        if (!fs::exists(Join(folder, stem + ".txt"))) WriteFileAtomically(Join(folder, stem + ".txt"), std::string(kCreatedBy) + "\r\n");
        WriteFileAtomically(Join(folder, "KivPOIs.txt"), std::string(kCreatedBy) + "\r\n");
        WriteFileAtomically(Join(folder, "KivPOIs.stb"), "[main]\r\nname=Trovimapper\r\ndescription=KivPOIs.txt\r\n");
    } catch (const std::runtime_error& e) {
        ShowFileError(e.what());
        return false;
    }
    // Reached only after every write has succeeded, so a failed save leaves the points marked as
    // they were.
    data::SetPointFileSaved(true);
    return true;
}

bool ChangePoiPriority(const std::string& ownerFolder, const std::string& name, const std::string& oldPriority,
                       const std::string& newPriority, std::string& symbolBitmap, std::string& symbolNic)
{
    if (!IsSafePoiName(name)) {
        platform::ShowMessage(PoiNameRefusedText(name));
        return false;
    }
    const std::string from = GetPriorityText(oldPriority) + name, to = GetPriorityText(newPriority) + name;
    // Nothing to rename counts as success and leaves the caller's symbol names unchanged. "1" and
    // "01" give the same stem, so that change ends here as well.
    if (from == to || !fs::exists(Join(ownerFolder, from + ".shp"))) return true;
    const auto oldPath = [&](const char* ext) { return Join(ownerFolder, from + ext); };
    const auto newPath = [&](const char* ext) { return Join(ownerFolder, to + ext); };
    // The files renamed so far; a failure part-way puts them back, so that the set stays
    // whole under its old priority.
    std::vector<const char*> renamed;
    const auto failWith = [&](std::string message) {
        std::string kept;
        // Undone in the reverse order. A file that can't go back is added to the message under its
        // present name, and the others are still tried.
        for (auto ext = renamed.rbegin(); ext != renamed.rend(); ++ext)
            if (platform::RenameWithoutReplacing(newPath(*ext), oldPath(*ext)) != 0)
                kept += "\n" + platform::PathInMessage(newPath(*ext));
        if (!kept.empty())
            message += "\n\n" + core::ResourceString("These files could not be given back their old names:") + kept;
        ShowFileError(message);
        return false;
    };
    for (const char* ext : kSetExtensions) {
        // Any error ends the change, even for a single file of the set. It is added to `renamed`
        // only after success, so failWith touches just the files that really moved.
        if (const int error = platform::RenameWithoutReplacing(oldPath(ext), newPath(ext)); error != 0)
            return failWith(core::ResourceString("Cannot rename %1 to %2",
                                                 {platform::PathInMessage(oldPath(ext)),
                                                  platform::PathInMessage(newPath(ext))}) +
                            ": " + platform::SystemReason(error));
        renamed.push_back(ext);
    }
    const std::string stb = newPath(".stb");
    // Loaded after the renames, from the new path; the three entries that name files of the set
    // get the new stem, while the others stay.
    platform::ProfileDocument doc = platform::ProfileDocument::Load(stb);
    doc.WriteString("main", "icon", to + ".bmp");
    doc.WriteString("main", "nexusicon", to + ".nic");
    doc.WriteString("main", "description", to + ".txt");
    try {
        // Until this succeeds the file on disk still names the old stem, so giving the files back
        // their old names makes the set agree again.
        doc.Save(stb);
    } catch (const platform::ProfileWriteError& e) {
        // Its files under the new names and an ".stb" naming the old ones would be no set.
        return failWith(core::UnableToWriteText(e.path));
    }
    // Handed back only on success, so after a failure the caller's names still fit the old files.
    symbolBitmap = doc.ReadString("main", "icon", "");
    symbolNic = doc.ReadString("main", "nexusicon", "");
    return true;
}

}  // namespace data

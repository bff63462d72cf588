// Shapefile writing: the main file and index byte by byte, the table through shapelib.
#include "data/shapefile_writer.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/xbase.h"
#include "platform/cp1252.h"
#include "platform/system_reason.h"

#include <shapefil.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace data {

namespace {

constexpr ShapeFieldDef kPointFields[] = {{"LAT", 12},  {"LON", 12},  {"NAME", 17},    {"AUX1", 22},
                                          {"AUX2", 22}, {"AUX3", 14}, {"LONGNAME", 40}};
constexpr ShapeFieldDef kTrackFields[] = {{"TRACKNUM", 6}, {"SECTIONNUM", 6}, {"TRACKNAME", 40}, {"AUX1", 10}};

struct Box {
    double xmin = 99999999.0, ymin = 99999999.0, xmax = -99999999.0, ymax = -99999999.0;
    void Widen(double x, double y)
    {
        xmin = std::min(xmin, x), ymin = std::min(ymin, y);
        xmax = std::max(xmax, x), ymax = std::max(ymax, y);
    }
};

constexpr int HeaderBytes = 100;

void PutBigEndian(char* p, std::int32_t v)
{
    const std::int32_t be = SwapLongIntBytes(v);
    std::memcpy(p, &be, 4);  // the machine is little-endian
}
void PutLittle(char* p, std::int32_t v) { std::memcpy(p, &v, 4); }
void PutDouble(char* p, double v) { std::memcpy(p, &v, 8); }

struct DbfCloser {
    void operator()(DBFInfo* dbf) const { DBFClose(dbf); }
};

[[noreturn]] void FailTable(const std::string& dbfPath)
{
    const int error = errno;
    throw FileWriteError(error != 0
                             ? core::ResourceString("Cannot write file %1: %2",
                                                    {platform::PathInMessage(dbfPath), platform::SystemReason(error)})
                             : core::ResourceString("Cannot write file %1", {platform::PathInMessage(dbfPath)}));
}

}  // namespace

// Writes the three files of one export; without Commit the temporary files are removed.

struct ShapefileWriter::Impl {
    Impl(const std::string& shpPath, int shapeType, std::span<const ShapeFieldDef> fields, double boxStart)
        : base_(std::filesystem::path(shpPath).replace_extension().string()),
          shapeType_(shapeType),
          shp_(base_ + ".shp"),
          shx_(base_ + ".shx"),
          dbfFile_(base_ + ".dbf", AtomicFileWriter::Mode::Replace, ".dbf"),
          box_{boxStart, boxStart, -boxStart, -boxStart},
          fields_(fields)
    {
        shp_.Write(Header(0));
        shx_.Write(Header(0));
        // shapelib writes the table by a name it gives the ending ".dbf": the temporary file's.
        errno = 0;
        dbf_.reset(DBFCreate(dbfFile_.TemporaryPath().c_str()));
        if (!dbf_) FailTable(dbfFile_.TargetPath());
        for (const ShapeFieldDef& f : fields)
            if (DBFAddField(dbf_.get(), f.name, FTString, f.width, 0) < 0) FailTable(dbfFile_.TargetPath());
    }

    // One table record with the given texts, in field order.
    void AddRecord(std::initializer_list<std::string> texts)
    {
        // Cut to the field first: the library answers false for a cut text as for a failure.
        std::size_t field = 0;
        for (const std::string& t : texts) {
            const std::string kept = t.substr(0, std::size_t(fields_[field].width));
            errno = 0;
            if (!DBFWriteStringAttribute(dbf_.get(), records_, int(field++), kept.c_str()))
                FailTable(dbfFile_.TargetPath());
        }
        ++records_;
    }

    void AddPoint(double x, double y)
    {
        char rec[28];
        PutBigEndian(rec, ++shapes_);
        PutBigEndian(rec + 4, 10);
        PutLittle(rec + 8, ShpPoint);
        PutDouble(rec + 12, x);
        PutDouble(rec + 20, y);
        AddIndex(shp_.Position(), 10);
        shp_.Write({rec, sizeof rec});
        box_.Widen(x, y);
    }

    void BeginSection()
    {
        EndSection();
        sectionStart_ = shp_.Position();
        ++shapes_;
        char rec[8 + 48] = {};
        PutBigEndian(rec, shapes_);
        WriteSectionFixedPart(rec + 8, Box{0, 0, 0, 0}, 0);
        shp_.Write({rec, sizeof rec});
        section_ = Box{};
        sectionPoints_ = 0;
        open_ = true;
    }
    void AddVertex(double x, double y)
    {
        char xy[16];
        PutDouble(xy, x);
        PutDouble(xy + 8, y);
        shp_.Write({xy, sizeof xy});
        ++sectionPoints_;
        section_.Widen(x, y);
        box_.Widen(x, y);
    }
    void EndSection()
    {
        if (!open_) return;
        open_ = false;
        const std::uint64_t end = shp_.Position();
        const int words = int((end - sectionStart_ - 8 + 1) / 2);
        AddIndex(sectionStart_, words);
        char rec[8 + 48] = {};
        PutBigEndian(rec, shapes_);
        PutBigEndian(rec + 4, words);
        WriteSectionFixedPart(rec + 8, section_, sectionPoints_);
        shp_.WriteAt(sectionStart_, {rec, sizeof rec});
    }
    int Shapes() const { return shapes_; }

    // All three files are complete and on disk before the first rename. The old ".shp" goes
    // first and the new one comes last: a set cut short between the renames has no ".shp",
    // so no reader takes a new table beside an old index for a shapefile.
    void Commit()
    {
        EndSection();
        for (AtomicFileWriter* f : {&shp_, &shx_}) f->WriteAt(0, Header(int((f->Position() + 1) / 2)));
        // shapelib reports no failure when it closes the table: a table cut short by a full
        // disk shows in its size.
        const std::uint64_t tableBytes =
            std::uint64_t(dbf_->nHeaderLength) + std::uint64_t(dbf_->nRecords) * std::uint64_t(dbf_->nRecordLength);
        errno = 0;
        dbf_.reset();
        std::error_code sizeError;
        if (std::filesystem::file_size(dbfFile_.TemporaryPath(), sizeError) < tableBytes || sizeError) {
            if (errno == 0) errno = sizeError ? sizeError.value() : ENOSPC;
            FailTable(dbfFile_.TargetPath());
        }
        for (AtomicFileWriter* f : {&shp_, &shx_, &dbfFile_}) f->Prepare();
        if (::unlink(shp_.TargetPath().c_str()) != 0 && errno != ENOENT)
            throw FileWriteError(
                core::ResourceString("Cannot replace file %1: %2",
                                     {platform::PathInMessage(shp_.TargetPath()), platform::SystemReason(errno)}));
        SyncFolderOf(shp_.TargetPath());
        for (AtomicFileWriter* f : {&dbfFile_, &shx_, &shp_}) f->Commit();
    }

    std::string Header(int lengthWords) const
    {
        char h[HeaderBytes] = {};
        PutBigEndian(h, 9994);
        PutBigEndian(h + 24, lengthWords);
        PutLittle(h + 28, 1000);
        PutLittle(h + 32, shapeType_);
        PutDouble(h + 36, box_.xmin);
        PutDouble(h + 44, box_.ymin);
        PutDouble(h + 52, box_.xmax);
        PutDouble(h + 60, box_.ymax);
        return {h, sizeof h};
    }
    void WriteSectionFixedPart(char* p, const Box& b, int points)
    {
        PutLittle(p, ShpPolyLine);
        PutDouble(p + 4, b.xmin);
        PutDouble(p + 12, b.ymin);
        PutDouble(p + 20, b.xmax);
        PutDouble(p + 28, b.ymax);
        PutLittle(p + 36, 1);
        PutLittle(p + 40, points);
        PutLittle(p + 44, 0);  // Parts[0]
    }
    void AddIndex(std::uint64_t recordPosition, int words)
    {
        char idx[8];
        PutBigEndian(idx, int((recordPosition + 1) / 2));
        PutBigEndian(idx + 4, words);
        shx_.Write({idx, sizeof idx});
    }

    std::string base_;
    int shapeType_;
    AtomicFileWriter shp_, shx_, dbfFile_;
    std::unique_ptr<DBFInfo, DbfCloser> dbf_;  // after its file, so that it is closed before the file is removed
    Box box_, section_;
    std::span<const ShapeFieldDef> fields_;
    int records_ = 0, shapes_ = 0, sectionPoints_ = 0;
    std::uint64_t sectionStart_ = 0;
    bool open_ = false;
};

const std::span<const ShapeFieldDef> PointTableFields = kPointFields;
const std::span<const ShapeFieldDef> TrackTableFields = kTrackFields;

std::string CoordinateField(double v)
{
    std::string text = core::PadRightSpaces(core::CommaToPoint(core::FormatFixed(v, 12, 7)), 12);
    if (v >= 0) text = ("+" + text).substr(0, 12);
    return text;
}

ShapefileWriter::ShapefileWriter(const std::string& shpPath, int shapeType, std::span<const ShapeFieldDef> fields,
                                 double boxStart)
    : impl_(std::make_unique<Impl>(shpPath, shapeType, fields, boxStart))
{
}
ShapefileWriter::~ShapefileWriter() = default;
void ShapefileWriter::AddRecord(std::initializer_list<std::string> texts) { impl_->AddRecord(texts); }
void ShapefileWriter::AddPoint(double x, double y) { impl_->AddPoint(x, y); }
void ShapefileWriter::BeginSection() { impl_->BeginSection(); }
void ShapefileWriter::AddVertex(double x, double y) { impl_->AddVertex(x, y); }
int ShapefileWriter::Shapes() const { return impl_->Shapes(); }
void ShapefileWriter::Commit() { impl_->Commit(); }

}  // namespace data

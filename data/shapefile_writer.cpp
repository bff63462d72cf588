// Shapefile writing: the main file and index byte by byte, the table through shapelib.
#include "data/shapefile_writer.h"

#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/xbase.h"

#include <shapefil.h>
#include <unistd.h>

#include <algorithm>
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

// One byte file written in place under a temporary name.
class ByteFile {
public:
    explicit ByteFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "w+b"))
    {
        if (!file_) throw FileWriteError("Cannot create file " + path);
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    }
    ~ByteFile()
    {
        if (file_) std::fclose(file_);
    }
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    void Write(const char* bytes, std::size_t n)
    {
        if (std::fwrite(bytes, 1, n, file_) != n) throw FileWriteError("Error writing file " + path_);
        position_ += long(n);
    }
    void Seek(long at)
    {
        if (std::fseek(file_, at, SEEK_SET) != 0) throw FileWriteError("Error writing file " + path_);
        position_ = at;
    }
    long Position() const { return position_; }
    void Finish()
    {
        if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0 || std::fclose(file_) != 0) {
            file_ = nullptr;
            throw FileWriteError("Error writing file " + path_);
        }
        file_ = nullptr;
    }

private:
    std::string path_;
    std::FILE* file_;
    long position_ = 0;
};

// Removes the temporary files of an export that did not complete.
class TempFiles {
public:
    explicit TempFiles(std::string base) : base_(std::move(base)) {}
    ~TempFiles()
    {
        std::error_code ignored;
        if (!kept_)
            for (const char* ext : {".shp", ".shx", ".dbf"}) std::filesystem::remove(base_ + ext, ignored);
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;
    std::string Path(const char* ext) const { return base_ + ext; }
    void Keep() { kept_ = true; }

private:
    std::string base_;
    bool kept_ = false;
};

struct DbfCloser {
    void operator()(DBFInfo* dbf) const { DBFClose(dbf); }
};

// Writes the three files of one export; without Commit the temporary files are removed.
}  // namespace

struct ShapefileWriter::Impl {
    Impl(const std::string& shpPath, int shapeType, std::span<const ShapeFieldDef> fields, double boxStart)
        : target_(std::filesystem::path(shpPath).replace_extension()),
          temp_(target_.string() + ".~part" + std::to_string(::getpid())),
          shapeType_(shapeType),
          shp_(Temp(".shp")),
          shx_(Temp(".shx")),
          dbf_(DBFCreate(Temp(".dbf").c_str())),
          box_{boxStart, boxStart, -boxStart, -boxStart},
          fields_(fields)
    {
        WriteHeader(shp_, 0);
        WriteHeader(shx_, 0);
        if (!dbf_) throw FileWriteError("Cannot create file " + Temp(".dbf"));
        for (const ShapeFieldDef& f : fields)
            if (DBFAddField(dbf_.get(), f.name, FTString, f.width, 0) < 0)
                throw FileWriteError("Error writing file " + Temp(".dbf"));
    }

    // One table record with the given texts, in field order.
    void AddRecord(std::initializer_list<std::string> texts)
    {
        // Cut to the field first: the library answers false for a cut text as for a failure.
        std::size_t field = 0;
        for (const std::string& t : texts) {
            const std::string kept = t.substr(0, std::size_t(fields_[field].width));
            if (!DBFWriteStringAttribute(dbf_.get(), records_, int(field++), kept.c_str()))
                throw FileWriteError("Error writing file " + Temp(".dbf"));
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
        shp_.Write(rec, sizeof rec);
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
        shp_.Write(rec, sizeof rec);
        section_ = Box{};
        sectionPoints_ = 0;
        open_ = true;
    }
    void AddVertex(double x, double y)
    {
        char xy[16];
        PutDouble(xy, x);
        PutDouble(xy + 8, y);
        shp_.Write(xy, sizeof xy);
        ++sectionPoints_;
        section_.Widen(x, y);
        box_.Widen(x, y);
    }
    void EndSection()
    {
        if (!open_) return;
        open_ = false;
        const long end = shp_.Position();
        const int words = int((end - sectionStart_ - 8 + 1) / 2);
        AddIndex(sectionStart_, words);
        char rec[8 + 48] = {};
        PutBigEndian(rec, shapes_);
        PutBigEndian(rec + 4, words);
        WriteSectionFixedPart(rec + 8, section_, sectionPoints_);
        shp_.Seek(sectionStart_);
        shp_.Write(rec, sizeof rec);
        shp_.Seek(end);
    }
    int Shapes() const { return shapes_; }

    void Commit()
    {
        EndSection();
        for (ByteFile* f : {&shp_, &shx_}) {
            const long size = f->Position();
            f->Seek(0);
            WriteHeader(*f, int((size + 1) / 2));
            f->Seek(size);
            f->Finish();
        }
        dbf_.reset();
        const std::string base = target_.string();
        for (const char* ext : {".dbf", ".shx", ".shp"}) {
            std::error_code ec;
            std::filesystem::rename(Temp(ext), base + ext, ec);
            if (ec) throw FileWriteError("Error writing file " + base + ext);
        }
        temp_.Keep();
    }

    std::string Temp(const char* ext) const { return temp_.Path(ext); }

    void WriteHeader(ByteFile& f, int lengthWords)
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
        f.Write(h, sizeof h);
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
    void AddIndex(long recordPosition, int words)
    {
        char idx[8];
        PutBigEndian(idx, int((recordPosition + 1) / 2));
        PutBigEndian(idx + 4, words);
        shx_.Write(idx, sizeof idx);
    }

    std::filesystem::path target_;
    TempFiles temp_;  // before the files, so that they are closed when it removes them
    int shapeType_;
    ByteFile shp_, shx_;
    std::unique_ptr<DBFInfo, DbfCloser> dbf_;
    Box box_, section_;
    std::span<const ShapeFieldDef> fields_;
    int records_ = 0, shapes_ = 0, sectionPoints_ = 0;
    long sectionStart_ = 0;
    bool open_ = false;
};

const std::span<const ShapeFieldDef> PointTableFields = kPointFields;
const std::span<const ShapeFieldDef> TrackTableFields = kTrackFields;

std::string CoordinateField(double v)
{
    std::string text = app::PadRightSpaces(app::CommaToPoint(app::FormatFixed(v, 12, 7)), 12);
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

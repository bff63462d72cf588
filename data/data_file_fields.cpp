// Field writing and header handling shared by the program's own data files.
#include "data/data_file_fields.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "platform/dialogs.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace data {
namespace {

std::string PadLeft(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// Rounds a plain decimal text (digits with one point) at the given decimals, half away
// from zero; the text has more decimals than kept.
std::string RoundDecimalText(const std::string& text, int decimals)
{
    const auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    const bool up = text[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else
            digits.insert(0, "1");
    }
    if (decimals == 0) return digits;
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return digits;
}

}  // namespace

std::string FormatIntField(long long value, int width) { return PadLeft(std::to_string(value), width); }

std::string FormatRealField(double value, int width, int decimals)
{
    if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "Nan" : (value < 0 ? "-Inf" : "+Inf"), width);
    char buffer[400];
    const double scaled = std::fabs(value) * std::pow(10.0, decimals);
    const double fraction = scaled - std::floor(scaled);
    std::string text;
    if (std::fabs(fraction - 0.5) > 1e-6 || scaled > 1e15) {
        // No tie: the library rounds the exact binary value, as the files expect.
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
        text = buffer;
    } else {
        // A possible tie: round the exact expansion half away from zero.
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 80, std::fabs(value));
        text = RoundDecimalText(buffer, decimals);
    }
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !zero) text.insert(0, "-");
    return PadLeft(text, width);
}

std::string FormatScientificField(double value)
{
    if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "Nan" : (value < 0 ? "-Inf" : "+Inf"), 23);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14E", std::fabs(value));
    std::string text = buffer;  // d.ddddddddddddddE+xx
    const auto e = text.find('E');
    const int exponent = std::atoi(text.c_str() + e + 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return std::string(value < 0 ? "-" : " ") + text.substr(0, e) + tail;
}

int DataFileDatumFromLine(const std::string& line)
{
    if (app::UpperCaseText(line).find("RESERVED") != std::string::npos) return app::TheMapSession().SourceDatumIndex;
    return geodesy::FindDatumIndex(line);
}

std::string DatumNameOf(int datumIndex)
{
    if (datumIndex < 0 || datumIndex > geodesy::MaxDatumIndex) datumIndex = geodesy::Wgs84DatumIndex;
    return geodesy::DatumTable[datumIndex].Name;
}

DataFileHeader ReadDataFileHeader(std::istream& file)
{
    DataFileHeader header;
    std::string line;
    app::ReadTextLine(file, header.FirstLine);
    app::ReadTextLine(file, line);
    header.Datum = DataFileDatumFromLine(line);
    app::ReadTextLine(file, line);
    app::ReadTextLine(file, line);
    return header;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    bytes = std::move(s).str();
    return true;
}

bool ReadBoundedLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxLength)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) lf = bytes.size();
        std::size_t end = lf;
        while (end > start && bytes[end - 1] == '\r') --end;
        lines.push_back(end - start > maxLength ? std::string() : bytes.substr(start, end - start));
        start = lf + 1;
    }
    return true;
}

void MakeProgramFolderCurrent()
{
    std::error_code error;
    std::filesystem::current_path(app::GetProgramFolder(), error);
}

void ShowFileError(const std::string& message)
{
    platform::MessageDlg(message, platform::MsgDlgType::Error, platform::mbOK);
}

bool ReadDataFileOrReport(const std::string& path, std::string& bytes)
{
    if (ReadWholeFile(path, bytes)) return true;
    ShowFileError("Cannot open file " + path);
    return false;
}

std::vector<std::string> ChooseFilesToLoad(platform::FileDialog& dialog)
{
    dialog.FileName.clear();
    if (!dialog.Execute()) return {};
    if (!dialog.ChosenFiles.empty()) return dialog.ChosenFiles;
    return {dialog.FileName};
}

bool FileToLoad(platform::FileDialog& dialog, const std::string& given, std::string& path)
{
    if (!given.empty()) {
        path = given;
        return true;
    }
    const auto files = ChooseFilesToLoad(dialog);
    if (files.empty()) {
        MakeProgramFolderCurrent();
        return false;
    }
    path = files.front();
    return true;
}

bool LoadFilesIntoSlots(platform::FileDialog& dialog, int slotCount,
                        const std::function<void(int slot, const std::string& path)>& read)
{
    const auto files = ChooseFilesToLoad(dialog);
    for (std::size_t i = 0; i < files.size() && i < std::size_t(slotCount); ++i)
        read(int(i) + 1, files[i]);
    return !files.empty();
}

std::string ChooseDataFile(platform::FileDialog& dialog)
{
    dialog.FileName.clear();
    if (!dialog.Execute()) return {};
    app::SetDataFileFolder(app::ExtractFileDir(dialog.FileName));
    return dialog.FileName;
}

}  // namespace data

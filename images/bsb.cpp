// BSB/KAP and NOS/GEO charts: header records, row index, run decoding, the display,
// region, whole-chart and rectangle reads, and the chart polynomials.
#include "images/bsb.h"

#include "core/string_helpers.h"
#include "images/image_error.h"
#include "images/region_copy.h"
#include "images/screen.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>

namespace images {

// Reads charts made of a text header, run-coded rows and a row index, and converts between
// positions and chart pixels. BsbOpenChart parses the header and loads the index into a handle;
// the region, whole-chart and rectangle reads then fetch rows through ChartRow, which has
// BsbDecodeRow expand them into the handle's scratch buffer. The polynomials and BsbCPH belong to
// the program, not to a handle: opening another chart resets them for all conversions, even while
// an earlier handle is still in use.
TBsbPolynomial BsbWPX{}, BsbWPY{}, BsbPWX{}, BsbPWY{};
double BsbCPH = 0.0;
const platform::StateReset bsbReset{"images/bsb", [] {
    BsbWPX = BsbWPY = BsbPWX = BsbPWY = {};
    BsbCPH = 0.0;
}};

namespace {

constexpr int kMaxChartWidth = 1 << 20;
constexpr std::int64_t kMaxHeaderBytes = 16 << 20;

// The records of the text header, continuation lines joined to their record.
std::vector<std::string> HeaderRecords(const ImageFile& file)
{
    const std::int64_t length = std::min(file.Size(), kMaxHeaderBytes);
    std::string text(std::size_t(length), '\0');
    if (!file.ReadAt(0, text.data(), text.size()))
        return {};
    // The text ends at the 0x1A byte. When there is none, find returns npos and the minimum keeps
    // all that was read.
    text.resize(std::min(text.find('\x1A'), text.size()));
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Four leading blanks mark a continuation. It is joined with a comma so that its fields go
        // on counting: "BSB/NA=X" followed by "    RA=100,200" becomes "BSB/NA=X,RA=100,200".
        if (line.rfind("    ", 0) == 0 && !records.empty())
            records.back().append(1, ',').append(core::TrimBlanks(line));
        else
            records.push_back(line);
    }
    return records;
}

void ReadPolynomial(const std::string& fields, TBsbPolynomial& p)
{
    // The first field is the order and fields 2 to 13 are the coefficients. Zero is the fallback
    // for those a record leaves out, so their terms add nothing.
    p[0] = core::GetCommaInt(fields, 1, 0);
    for (int i = 1; i <= 12; ++i)
        p[std::size_t(i)] = core::GetCommaFloat(fields, i + 1, 0.0);
}

std::string AfterRa(const std::string& fields)
{
    // Cutting the text behind "RA=" makes its first number field 1, wherever the entry stands in
    // the record.
    const std::size_t at = fields.find("RA=");
    return at == std::string::npos ? std::string() : fields.substr(at + 3);
}

struct RunMasks {
    int shift, colourMask, countMask;
};
RunMasks MasksFor(int depth)
{
    // The first byte of a run holds a continuation flag in its top bit, then depth bits of colour,
    // then the start of the count. Depth 4 gives shift 3, colour mask 0x78 and count mask 7; depth
    // 7 leaves no count bits in the first byte.
    const int shift = 7 - depth;
    const int colourMask = (0x7F >> shift) << shift;
    return {shift, colourMask, (1 << shift) - 1};
}

// Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
double RoundHalfEven(double v) { return std::nearbyint(v); }

// The order element read as an integer; 0 for anything that is not a small number.
int OrderOf(const TBsbPolynomial& c)
{
    return std::isfinite(c[0]) && std::fabs(c[0]) < 100 ? int(c[0]) : 0;
}

// c1 + c2 x + c3 y + c4 x² + c5 xy + c6 y² + c7 x³ + c8 x²y + c9 xy² + c10 y³ (+ c11 y⁴
// + c12 y⁵ where allowed); NaN for an order outside 1..maxOrder.
double Evaluate(const TBsbPolynomial& c, double x, double y, int maxOrder)
{
    const int order = OrderOf(c);
    if (order < 1 || order > maxOrder)
        return NAN;
    double v = c[1] + c[2] * x + c[3] * y;
    if (order >= 2)
        v += c[4] * x * x + c[5] * x * y + c[6] * y * y;
    if (order >= 3)
        v += c[7] * x * x * x + c[8] * x * x * y + c[9] * x * y * y + c[10] * y * y * y;
    if (order >= 4)
        v += c[11] * y * y * y * y;
    if (order >= 5)
        v += c[12] * y * y * y * y * y;
    return v;
}

int ToPixel(double value, double zoomPercent)
{
    // A value of 250 at 50 per cent becomes 125. Results beyond 2e9 are refused because the
    // conversion to int would be undefined once the value no longer fits.
    const double p = RoundHalfEven(value * zoomPercent * 0.01);
    if (!std::isfinite(p) || std::fabs(p) > 2e9)
        return kBsbNoValue;
    return int(p);
}

void ApplyOverlayColours(const TBsbChart& chart, Palette& palette)
{
    palette = chart.palette;
    for (std::size_t i = 0; i < ImageOverlayColours.size(); ++i) {
        // The overlay colours start behind the chart's own, counted from entry 1: with 20 chart
        // colours they take entries 21 to 61. With 230, only the first 25 fit before entry 255.
        const std::size_t entry = std::size_t(chart.colourCount) + 1 + i;
        if (entry > 255)
            break;
        palette[entry] = ImageOverlayColours[i];
    }
}

// Chart row r decoded into the chart's scratch; null when its entry cannot be read.
const std::uint8_t* ChartRow(TBsbChart& chart, int row)
{
    // Runs may end before the buffer is full; without the clearing, pixels of the row decoded
    // before would show through.
    std::fill(chart.decoded.begin(), chart.decoded.end(), 0);
    if (!BsbDecodeRow(chart, row / chart.rowsPerEntry, chart.decoded.data()))
        return nullptr;
    // One index entry covers rowsPerEntry rows: with 3 per entry, row 7 is the second row of entry
    // 2. The pointer leads into the shared scratch buffer and holds only until the next call for
    // this chart.
    return chart.decoded.data() + std::size_t(row % chart.rowsPerEntry) * std::size_t(chart.width);
}

}  // namespace

BsbHandle BsbOpenChart(const std::string& fileName, bool readPolynomials)
{
    ClearImageError();
    // Clearing the order elements is enough, as an order of 0 counts as no polynomial. This
    // happens before the file is opened, so a failed open also drops the previous chart's
    // polynomials.
    BsbWPX[0] = BsbWPY[0] = BsbPWX[0] = BsbPWY[0] = 0;
    BsbCPH = 0.0;
    auto chart = std::make_unique<TBsbChart>();
    if (!chart->file.Open(fileName)) {
        SetImageError("The file cannot be opened");
        return nullptr;
    }
    const std::size_t dot = fileName.find_last_of('.');
    const std::string extension =
        dot == std::string::npos ? std::string() : core::UpperCaseText(fileName.substr(dot, 4));
    // At most four characters from the last dot are looked at. The answer decides which record
    // carries the size, at which fields behind "RA=" it stands, and whether polynomials are read
    // at all.
    const bool nos = extension.find(".NO") != std::string::npos;
    int height = 0;
    for (const std::string& record : HeaderRecords(chart->file)) {
        const std::size_t slash = record.find('/');
        if (slash == std::string::npos || slash == 0)
            continue;
        const std::string name = record.substr(0, slash);
        const std::string fields = record.substr(slash + 1, 255);
        if (name == (nos ? "NOS" : "BSB")) {
            const std::string ra = AfterRa(fields);
            if (!ra.empty() || fields.find("RA=") != std::string::npos) {
                chart->width = core::GetCommaInt(ra, nos ? 3 : 1, 0);
                height = core::GetCommaInt(ra, nos ? 4 : 2, 0);
            }
        } else if (name == "OST") {
            chart->rowsPerEntry = core::GetCommaInt(fields, 1, 1);
        } else if (name == "IFM") {
            chart->depth = core::GetCommaInt(fields, 1, 1);
        } else if (name == "VER") {
            chart->version = fields.substr(0, 4);
        } else if (name == "RGB") {
            const int index = core::GetCommaInt(fields, 1, 0);
            if (index < 0 || index > 255)
                continue;
            // Counts accepted records, not distinct indices; ApplyOverlayColours places its
            // colours by this number.
            ++chart->colourCount;
            chart->palette[std::size_t(index)] = {std::uint8_t(core::GetCommaInt(fields, 2, 0)),
                                                  std::uint8_t(core::GetCommaInt(fields, 3, 0)),
                                                  std::uint8_t(core::GetCommaInt(fields, 4, 0))};
        } else if (name == "CPH") {
            BsbCPH = core::GetCommaFloat(fields, 1, 0.0);
        } else if (readPolynomials && !nos) {
            if (name == "WPX") ReadPolynomial(fields, BsbWPX);
            else if (name == "WPY") ReadPolynomial(fields, BsbWPY);
            else if (name == "PWX") ReadPolynomial(fields, BsbPWX);
            else if (name == "PWY") ReadPolynomial(fields, BsbPWY);
        }
    }
    // One row less than the header states is served: a height of 1000 gives rows 0 to 998. Heights
    // of 0 and 1 are therefore refused below.
    chart->rowCount = height - 1;
    if (chart->width <= 0 || chart->width > kMaxChartWidth || chart->rowCount <= 0 ||
        chart->rowCount > kMaxChartWidth) {
        SetImageError("The chart size in the header is not valid");
        return nullptr;
    }
    // A depth outside 1..7 has no run masks.
    if (chart->depth < 1 || chart->depth > 7) {
        SetImageError("The colour depth of the chart is not supported");
        return nullptr;
    }
    // The lower bound prevents a division by zero here and in ChartRow; the upper one keeps the
    // scratch buffer no larger than the chart.
    chart->rowsPerEntry = std::clamp(chart->rowsPerEntry, 1, chart->rowCount);
    const std::int64_t size = chart->file.Size();
    std::uint8_t tail[4];
    // Decoding an entry also needs the start of the next one as its end. With 10 rows at 3 per
    // entry, 10 / 3 + 2 = 5: entries 0 to 3 hold the rows and the fifth closes the last.
    const std::int64_t entries = std::int64_t(chart->rowCount / chart->rowsPerEntry) + 2;
    std::vector<std::uint8_t> raw(std::size_t(4 * entries));
    // The last four bytes of the file give the position of the index, big-endian like the index
    // entries themselves.
    if (!chart->file.ReadAt(size - 4, tail, 4) ||
        !chart->file.ReadAt(ReadBe32(tail), raw.data(), raw.size())) {
        SetImageError("The row index of the chart is damaged");
        return nullptr;
    }
    chart->rowIndex.resize(std::size_t(entries));
    for (std::int64_t i = 0; i < entries; ++i)
        chart->rowIndex[std::size_t(i)] = ReadBe32(raw.data() + 4 * i);
    chart->decoded.resize(std::size_t(chart->width) * std::size_t(chart->rowsPerEntry));
    return chart;
}

void BsbReleaseChart(BsbHandle& handle) { handle.reset(); }

// Expands one index entry into buffer, which must hold width times rowsPerEntry bytes. Pixels that
// no run reaches are left as they were, apart from a single missing last one, so the caller clears
// the buffer beforehand.
bool BsbDecodeRow(TBsbChart& chart, int entry, std::uint8_t* buffer)
{
    if (entry < 0 || std::size_t(entry) + 1 >= chart.rowIndex.size())
        return false;
    const std::uint32_t start = chart.rowIndex[std::size_t(entry)];
    const std::uint32_t end = chart.rowIndex[std::size_t(entry) + 1];
    const std::int64_t limit = std::int64_t(chart.width) * chart.rowsPerEntry;
    // A row never needs more than a few bytes per pixel; anything longer is a bad index.
    if (end <= start || end > chart.file.Size() || end - start > 4 * limit + 64)
        return false;
    chart.packed.resize(end - start);
    if (!chart.file.ReadAt(start, chart.packed.data(), chart.packed.size()))
        return false;
    const std::uint8_t* p = chart.packed.data();
    const std::uint8_t* const stop = p + chart.packed.size();
    // The row number is stored in 7-bit groups, with the top bit set on all but its last byte. The
    // loop passes the flagged bytes and the step after it the last one; the number itself is not
    // used.
    while (p < stop && (*p & 0x80))  // the row number
        ++p;
    if (p < stop)
        ++p;
    const RunMasks masks = MasksFor(chart.depth);
    std::int64_t x = 0;
    while (p < stop) {
        std::uint8_t b = *p++;
        // At depth 4 the byte 0x2B gives colour 5 and count 3. The stored count is one less than
        // the run, so this paints 4 pixels.
        const int colour = (b & masks.colourMask) >> masks.shift;
        std::int64_t count = b & masks.countMask;
        // Each further byte adds 7 low bits: at depth 4, 0x91 then 0x05 is colour 2 with count 1 *
        // 128 + 5 = 133, a run of 134 pixels. Capping at the limit on every round keeps a long
        // chain of flagged bytes from overflowing the count.
        while ((b & 0x80) && p < stop) {
            b = *p++;
            count = std::min<std::int64_t>(count * 128 + (b & 0x7F), limit);
        }
        // A run past the end is cut to the space left. Once the buffer is full the count becomes
        // -1 and the run writes nothing.
        if (x + count + 1 > limit)
            count = limit - x - 1;
        if (count >= 0) {
            std::memset(buffer + x, colour, std::size_t(count + 1));
            x += count + 1;
        }
    }
    if (x == limit - 1)
        buffer[x] = 0;
    return true;
}

// Returns false only for a null handle. A row that cannot be decoded reaches CopyReducedRegion as
// a null pointer and does not change the result.
bool BsbReadRegion(TBsbChart* handle, Bitmap& destination, int reductionFactor, int firstRow,
                   int rowCount, int firstColumn, int columnCount)
{
    if (!handle)
        return false;
    TBsbChart& chart = *handle;
    CopyReducedRegion(destination, chart.width, chart.rowCount, reductionFactor, firstRow, rowCount,
                      firstColumn, columnCount, true,
                      [&chart](int y) { return ChartRow(chart, y); });
    return true;
}

Bitmap BsbOpenForDisplay(const std::string& fileName, int reductionFactor, BsbHandle& handle,
                         int& width, int& height)
{
    const int f = std::max(1, reductionFactor);
    // On success the caller keeps the handle for further region reads. If the chart cannot be
    // opened, width and height are left untouched.
    handle = BsbOpenChart(fileName, true);
    if (!handle)
        return {};
    width = handle->width / f;
    height = handle->rowCount / f;
    Bitmap bitmap;
    if (!bitmap.Create(width, ScreenHeightPixels * f, 8)) {
        ShowBitmapFailed(false);
        // Releases the chart so that an empty bitmap never comes back with an open handle.
        handle.reset();
        return {};
    }
    bitmap.palette = handle->palette;
    BsbReadRegion(handle.get(), bitmap, f, 0, ScreenHeightPixels, 0, 0);
    return bitmap;
}

Bitmap BsbLoadWhole(const std::string& fileName, int reductionFactor, bool readPolynomials)
{
    const int f = std::max(1, reductionFactor);
    // The handle is local, so the chart is closed again on return, unlike in BsbOpenForDisplay.
    BsbHandle chart = BsbOpenChart(fileName, readPolynomials);
    if (!chart)
        return {};
    Bitmap bitmap;
    if (!bitmap.Create(chart->width / f, chart->rowCount / f, 8)) {
        ShowBitmapFailed(true);
        return {};
    }
    ApplyOverlayColours(*chart, bitmap.palette);
    BsbReadRegion(chart.get(), bitmap, f, 0, bitmap.height, 0, 0);
    return bitmap;
}

Bitmap BsbReadRect(const std::string& fileName, int x, int y, int width, int height)
{
    BsbHandle chart = BsbOpenChart(fileName, true);
    if (!chart)
        return {};
    // Only the size is limited to the chart; the origin stays. With x = -10, chart column 0 lands
    // in output column 10 and columns 0 to 9 keep the value 0.
    width = std::min(width, chart->width);
    height = std::min(height, chart->rowCount);
    Bitmap bitmap;
    if (!bitmap.Create(width, height, 8)) {
        // An empty rectangle returns an empty bitmap without a message.
        if (width > 0 && height > 0)
            ShowBitmapFailed(true);
        return {};
    }
    ApplyOverlayColours(*chart, bitmap.palette);
    // The 64-bit counter and sums keep y + height from overflowing for an origin near the int
    // limit.
    for (std::int64_t r = std::max(y, 0); r < std::int64_t(y) + height && r < chart->rowCount; ++r) {
        const std::uint8_t* row = ChartRow(*chart, int(r));
        // An unreadable row stays zero in the result and the remaining rows are still read.
        if (!row)
            continue;
        std::uint8_t* out = bitmap.Row(int(r - y));
        for (std::int64_t c = std::max(x, 0); c < std::int64_t(x) + width && c < chart->width; ++c)
            out[c - x] = row[c];
    }
    return bitmap;
}

void BsbClose(BsbHandle& handle) { BsbReleaseChart(handle); }

void BsbSetPolynomials(const TBsbPolynomial& wpx, const TBsbPolynomial& wpy,
                       const TBsbPolynomial& pwx, const TBsbPolynomial& pwy, double cph)
{
    // Has to come after a chart is opened, since BsbOpenChart resets all of these values.
    BsbWPX = wpx;
    BsbWPY = wpy;
    BsbPWX = pwx;
    BsbPWY = pwy;
    BsbCPH = cph;
}

bool BsbHasPolynomial() { return OrderOf(BsbWPX) != 0; }

namespace {
int LatLonToPixel(const TBsbPolynomial& p, int maxOrder, bool use, double latitude,
                  double longitude, double zoomPercent)
{
    if (!use || OrderOf(p) == 0)
        return kBsbNoValue;
    // The shift moves the longitude break away from charts that cross 180 degrees: with BsbCPH at
    // 180, 170 becomes -10 and -170 becomes 10, so neighbours stay neighbours.
    double x = longitude + BsbCPH;
    if (x > 180.0)
        x -= 360.0;
    const double v = Evaluate(p, x, latitude, maxOrder);
    return std::isnan(v) ? kBsbNoValue : ToPixel(v, zoomPercent);
}
}  // namespace

int BsbPolyLatLonToX(bool use, double latitude, double longitude, double zoomPercent)
{
    // The x polynomial may go up to order 3 and the y polynomial up to order 5; a higher order
    // yields kBsbNoValue.
    return LatLonToPixel(BsbWPX, 3, use, latitude, longitude, zoomPercent);
}

int BsbPolyLatLonToY(bool use, double latitude, double longitude, double zoomPercent)
{
    return LatLonToPixel(BsbWPY, 5, use, latitude, longitude, zoomPercent);
}

double BsbPolyPixelToLon(int x, int y, bool use)
{
    if (!use || OrderOf(BsbPWX) == 0)
        return kBsbNoValue;
    // No zoom is applied here, so x and y must be chart pixels at 100 per cent.
    double v = Evaluate(BsbPWX, x, y, 3);
    if (std::isnan(v))
        return kBsbNoValue;
    // Undoes the shift made in LatLonToPixel: with BsbCPH at 180, -10 becomes -190 and wraps to
    // 170.
    v -= BsbCPH;
    if (v < -180.0)
        v += 360.0;
    return v;
}

double BsbPolyPixelToLat(int x, int y, bool use)
{
    if (!use || OrderOf(BsbPWY) == 0)
        return kBsbNoValue;
    // Latitude needs no shift or wrap, so the polynomial's value is returned as it comes.
    const double v = Evaluate(BsbPWY, x, y, 5);
    return std::isnan(v) ? kBsbNoValue : v;
}

}  // namespace images

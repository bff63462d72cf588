// TXBase over shapelib's DBF API, opened read-only; the ".dbt" memo blocks are read here.
#include "data/xbase.h"

#include "core/globals.h"
#include "core/string_helpers.h"

#include <shapefil.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace data {

namespace {

// Walks a DBF table through shapelib one record at a time. Opening checks the header against the
// file size, lets the library open the table, works out where each field starts and loads the
// first record. That record is kept as raw text which the field getters slice, so moving on
// replaces what they return. Memo fields hold a block number that leads into a separate ".dbt"
// stream. Changes to a record take another path: they share the header check and the open helper
// but work on a copy of the file.
const char* const kHeaderError = "Error Reading Header Info.";
constexpr int MemoBlockSize = 512;

DBFHandle Handle(void* table) { return static_cast<DBFHandle>(table); }

// Starts at the highest byte and shifts down to the first: the two bytes 0x21 0x01 give 0x0121,
// which is 289.
unsigned LittleEndian(const unsigned char* p, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The header's counts must fit the file before the library reads it: a damaged or
// foreign file announcing more fields or records than it holds is refused whole.
struct HeaderFacts {
    int version = 0;
    int recordLength = 0;
};

HeaderFacts CheckHeaderFitsFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 32> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()))
        throw EXBaseException(core::ResourceString(kHeaderError));
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw EXBaseException(core::ResourceString(kHeaderError));
    // Kept in 64 bits so that the product with the record length below cannot wrap and slip past
    // the size check.
    const unsigned long long records = LittleEndian(&header[4], 4);
    const unsigned headerLength = LittleEndian(&header[8], 2);
    const unsigned recordLength = LittleEndian(&header[10], 2);
    if (headerLength < 33 || headerLength > size) throw EXBaseException(core::ResourceString(kHeaderError));
    // 33 is the 32-byte file header plus the terminator byte, and each field descriptor takes 32
    // bytes: a header length of 97 means (97 - 33) / 32 = 2 fields.
    if ((headerLength - 33) / 32 > unsigned(TXBase::MaxFields))
        throw EXBaseException(core::ResourceString(kHeaderError));
    if (recordLength < 1 || recordLength > unsigned(TXBase::MaxRecordLength))
        throw EXBaseException(core::ResourceString(kHeaderError));
    if (headerLength + records * recordLength > size) throw EXBaseException(core::ResourceString(kHeaderError));
    return {header[0], int(recordLength)};
}

// The library opens a table only under ".dbf" or ".DBF": a table kept under another extension
// is reached by answering those names with its own file while it is being opened.
// No reset: set only while a table is being opened (these two)
thread_local const std::string* redirectBase = nullptr;
thread_local const std::string* redirectPath = nullptr;  // No reset: as above
// No reset: the file functions of the table library, filled once
SAHooks defaultHooks;

// Replaces just the two names built from the base being opened; other names reach the default open
// function unchanged.
SAFile OpenRedirected(const char* filename, const char* access)
{
    if (redirectBase && (filename == *redirectBase + ".dbf" || filename == *redirectBase + ".DBF"))
        filename = redirectPath->c_str();
    return defaultHooks.FOpen(filename, access);
}

DBFHandle OpenTable(const std::string& base, const std::string& path, const char* access)
{
    // Built on the first call only. The defaults must be filled before they are copied, because
    // OpenRedirected calls through defaultHooks.
    static const SAHooks hooks = [] {
        SASetupDefaultHooks(&defaultHooks);
        SAHooks h = defaultHooks;
        h.FOpen = OpenRedirected;
        return h;
    }();
    // These point at the caller's strings, so they are set for this one call and cleared straight
    // after it; a later open must not be redirected.
    redirectBase = &base, redirectPath = &path;
    DBFHandle dbf = DBFOpenLL(path.c_str(), access, const_cast<SAHooks*>(&hooks));
    redirectBase = redirectPath = nullptr;
    return dbf;
}

}  // namespace

std::int32_t SwapLongIntBytes(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // Works on the unsigned value so that the right shifts bring in zeros, not copies of the sign
    // bit: 0x01020304 becomes 0x04030201.
    return static_cast<std::int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

TXBase::TXBase(std::string tableExtension) : tableExtension_(std::move(tableExtension)) {}

TXBase::~TXBase() { Close(); }

void TXBase::SetFilename(const std::string& value)
{
    const std::size_t slash = value.find_last_of("/\\");
    const std::size_t dot = value.rfind('.');
    // A dot counts only after the last slash: "maps/roads.dbf" gives "maps/roads", while
    // "maps.v2/roads" stays whole.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    filename_ = hasExtension ? value.substr(0, dot) : value;
    if (active_ && !table_) Open();
    if (!active_ && table_) Close();
}

void TXBase::SetActive(bool value)
{
    if (!value) {
        Close();
        active_ = false;
        return;
    }
    // With a table already open this does nothing, so the current record is kept.
    if (!table_) Open();
}

void TXBase::Open()
{
    const std::string path = filename_ + tableExtension_;
    // A missing table is not an error, it just leaves the object inactive; a damaged one throws.
    if (!std::filesystem::is_regular_file(path)) {
        active_ = false;
        return;
    }
    const HeaderFacts facts = CheckHeaderFitsFile(path);
    DBFHandle dbf = OpenTable(filename_, path, "rb");
    if (!dbf) throw EXBaseException(core::ResourceString(kHeaderError));
    // Stored before the header is read, so that Close can still release the handle if ReadHeader
    // throws.
    table_ = dbf;
    active_ = true;
    recordLength_ = facts.recordLength;
    ReadHeader(facts.version == 0x83 || facts.version == 0x84);
}

void TXBase::ReadHeader(bool hasMemo)
{
    DBFHandle dbf = Handle(table_);
    fields_.clear();
    const int count = DBFGetFieldCount(dbf);
    // Byte 0 of a record is the deleted flag. Fields of widths 10 and 5 therefore start at 1 and
    // 11 and end at 16, which must not exceed the record length.
    int start = 1;
    for (int i = 0; i < count; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf, i, name, &width, &decimals);
        Field f{core::UpperCaseText(name), DBFGetNativeFieldType(dbf, i), start, width};
        start += width;
        fields_.push_back(f);
    }
    if (start > recordLength_) throw EXBaseException(core::ResourceString(kHeaderError));
    recordCount_ = DBFGetRecordCount(dbf);
    recno_ = 1;
    record_.clear();

    if (hasMemo) {
        memo_ = std::make_unique<std::ifstream>(filename_ + ".dbt", std::ios::binary);
        std::array<char, MemoBlockSize> memoHeader{};
        // Without a full first block the stream is dropped: ordinary fields still read, and
        // ReadMemo throws.
        if (!memo_->read(memoHeader.data(), memoHeader.size())) memo_.reset();
    }
    ReadRecord();
}

void TXBase::ReadRecord()
{
    // In an empty table record_ stays empty, and GetField then returns empty text.
    if (recordCount_ <= 0) return;
    DBFHandle dbf = Handle(table_);
    const char* tuple = DBFReadTuple(dbf, recno_ - 1);
    if (!tuple) throw EXBaseException(core::ResourceString("Error Reading Record"));
    // Copied because the tuple lies in a buffer owned by the library. Its record numbers start at
    // 0, recno_ at 1.
    record_.assign(tuple, std::size_t(recordLength_));
    modified_ = false;
}

void TXBase::Close()
{
    if (table_) DBFClose(Handle(table_));
    // The null handle lets Close run again, as the destructor does after an explicit close.
    table_ = nullptr;
    memo_.reset();
    fields_.clear();
    record_.clear();
}

void TXBase::Next()
{
    if (!table_) throw EXBaseException(core::ResourceString("Data File Not Open"));
    // At the last record OnChanging is not called. Eof is already true while that record is
    // current, so a loop must read it before testing Eof.
    if (recno_ >= recordCount_) return;
    bool allow = true;
    if (OnChanging) OnChanging(*this, allow);  // no handler: the change goes ahead
    if (!allow) return;
    ++recno_;
    ReadRecord();
}

void TXBase::CheckField(int n) const
{
    if (n < 1 || n > FieldCount())
        throw EXBaseException(core::ResourceString("Invalid Field Number: %1", {std::to_string(n)}));
}

std::string TXBase::GetFieldName(int n) const
{
    CheckField(n);
    return fields_[std::size_t(n - 1)].name;
}

int TXBase::GetFieldType(int n) const
{
    CheckField(n);
    switch (fields_[std::size_t(n - 1)].type) {
    case 'C': return ftCharacter;
    case 'D': return ftDate;
    case 'N': return ftNumeric;
    case 'L': return ftLogical;
    case 'M': return ftMemo;
    // Other type letters are still readable as text through GetField.
    default: return ftUnknown;
    }
}

int TXBase::FieldIndex(const std::string& name) const
{
    const std::string wanted = core::UpperCaseText(name);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == wanted) return int(i) + 1;
    return 0;
}

std::string TXBase::GetFieldByName(const std::string& name)
{
    const int n = FieldIndex(name);
    if (n == 0) throw EXBaseException(core::ResourceString("Invalid Field Name"));
    return GetField(n);
}

std::string TXBase::GetField(int n)
{
    CheckField(n);
    const Field& f = fields_[std::size_t(n - 1)];
    if (std::size_t(f.start) >= record_.size()) return {};
    const std::string raw = record_.substr(std::size_t(f.start), std::size_t(f.length));
    if (f.type == 'M') {
        int block = 0;
        // A blank or non-numeric block number means the record has no memo, which gives empty
        // text.
        if (!core::TryStrToInt(core::TrimBlanks(raw), block) || block <= 0) return {};
        return ReadMemo(block);
    }
    return core::TrimTrailingBlanks(raw);
}

std::string TXBase::ReadMemo(int block)
{
    if (!memo_) throw EXBaseException(core::ResourceString("Error Reading Memo Record"));
    // An earlier read that ran to the end of the file leaves the stream failed, and seekg would
    // then fail too.
    memo_->clear();
    if (!memo_->seekg(std::streamoff(block) * MemoBlockSize))
        throw EXBaseException(core::ResourceString("Error Reading Memo Record"));
    std::string text;
    std::array<char, MemoBlockSize> buffer{};
    for (;;) {
        memo_->read(buffer.data(), buffer.size());
        const std::string_view got(buffer.data(), std::size_t(memo_->gcount()));
        const std::size_t end = got.find("\x1A\x1A");
        if (end != std::string_view::npos) {
            text.append(got.substr(0, end));
            break;
        }
        // With no end pair in this block, the text before a single 0x1A, or the whole block, is
        // taken and reading goes on.
        text.append(got.substr(0, got.find('\x1A')));
        // A short read is the end of the file and ends a memo that has no end mark.
        if (got.size() < buffer.size()) break;
    }
    for (char& c : text)
        if (static_cast<unsigned char>(c) == 0x8D) c = '\r';
    return text;
}

bool UpdateTableRecord(const std::string& path, int record,
                       const std::vector<std::pair<std::string, std::string>>& values)
{
    CheckHeaderFitsFile(path);
    // The change is made on a copy that replaces the table only when it was written whole.
    const std::string copy = path + ".~edit";
    std::error_code ec;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
    // For "a.names" the copy is "a.names.~edit" and the base "a.names"; the library's request for
    // "a.names.dbf" is redirected to the copy.
    const std::string base = copy.substr(0, copy.rfind('.'));
    bool written = false;
    if (DBFHandle dbf = OpenTable(base, copy, "r+b")) {
        // Checked here because shapelib appends a record when asked to write at the index equal to
        // the count.
        written = record >= 0 && record < DBFGetRecordCount(dbf);
        for (const auto& [field, text] : values) {
            const int index = DBFGetFieldIndex(dbf, field.c_str());
            written = written && index >= 0 && DBFWriteStringAttribute(dbf, record, index, text.c_str());
        }
        // Closing writes out the pending record, so it must come before the rename.
        DBFClose(dbf);
    }
    if (written) std::filesystem::rename(copy, path, ec);
    if (!written || ec) std::filesystem::remove(copy, ec);
    return written && !ec;
}

}  // namespace data

// TXBase: a read-only walk through a dBase III table (".dbf", through shapelib's DBF API)
// and its memo file (".dbt", read here), record by record, fields read by name as text.
// The shapefile point import, the POI sets and map creation's shapefile reader share it.
// Also the byte-order reversal of the shapefiles' big-endian integers.
#pragma once

#include <cstdint>
#include <functional>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace data {

// Every failure of TXBase; what() is the text shown to the user.
class EXBaseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The four bytes of a 32-bit integer in reverse order (big-endian <-> little-endian).
std::int32_t SwapLongIntBytes(std::int32_t value);

// Sets character fields of one record (0-based) of a table kept under any extension; the table
// is replaced only when the change was written whole. False when the table, the record or a
// field is missing or cannot be written; throws EXBaseException for a damaged header.
bool UpdateTableRecord(const std::string& path, int record,
                       const std::vector<std::pair<std::string, std::string>>& values);

class TXBase {
public:
    // Field type codes of GetFieldType.
    enum FieldType { ftUnknown = 0, ftCharacter = 1, ftDate = 2, ftNumeric = 3, ftLogical = 4, ftMemo = 5 };
    static constexpr int MaxFields = 128;
    static constexpr int MaxRecordLength = 4000;

    // tableExtension: ".dbf" for dBase tables; a table kept under another extension (".names")
    // is opened by that one.
    explicit TXBase(std::string tableExtension = ".dbf");
    ~TXBase();
    TXBase(const TXBase&) = delete;
    TXBase& operator=(const TXBase&) = delete;

    // The table's base name: the given name without the extension of its file-name part.
    // While Active, a table not yet open is opened.
    void SetFilename(const std::string& value);
    const std::string& Filename() const { return filename_; }
    // True opens Filename + the table extension read-only when it exists (Active stays false when it does
    // not) and reads the header and the first record; false closes the files.
    void SetActive(bool value);
    bool Active() const { return active_; }

    // Moves to the next record unless at the last one or OnChanging refuses.
    void Next();
    int Recno() const { return recno_; }
    int RecordCount() const { return recordCount_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    bool Bof() const { return recno_ == 1; }
    bool Eof() const { return recno_ == recordCount_; }
    bool Modified() const { return modified_; }

    std::string GetFieldName(int n) const;  // 1-based, upper case
    int GetFieldType(int n) const;
    int FieldIndex(const std::string& name) const;  // 0 when none
    // The current record's value as text: trailing blanks removed, memo fields resolved.
    std::string GetFieldByName(const std::string& name);
    // The same by field number (1-based).
    std::string GetField(int n);
    // The memo text starting at the given 512-byte block of the ".dbt".
    std::string ReadMemo(int block);

    std::function<void(TXBase& sender, bool& allow)> OnChanging;
    std::function<void(TXBase& sender)> OnAppended;

private:
    struct Field {
        std::string name;
        char type = 0;
        int start = 0;  // 0-based offset in the record, after the deleted flag
        int length = 0;
    };

    void Open();
    void Close();
    void ReadHeader(bool hasMemo);
    void ReadRecord();
    void CheckField(int n) const;

    std::string tableExtension_;
    std::string filename_;
    bool active_ = false;
    bool modified_ = false;
    int recno_ = 1;
    int recordCount_ = 0;
    int recordLength_ = 0;
    std::vector<Field> fields_;
    std::string record_;  // deleted flag then the fields
    void* table_ = nullptr;  // shapelib's DBFHandle
    std::unique_ptr<std::ifstream> memo_;
};

}  // namespace data

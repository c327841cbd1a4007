#pragma once
// A table of typed columns, stored column by column: numbers in flat vectors,
// texts as one UTF-8 pool with offsets, nulls as an optional bitmap. This is
// what a data packet or a reader carries and what a client dataset holds;
// a cell costs its payload plus a few bytes, never a QVariant.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nervalo {

enum class ColumnType : std::uint8_t { Int, Float, Currency, Text, Memo, Date, DateTime, Bool, Blob };

// Wire names: "int", "float", "currency", "text", "memo", "date", "datetime", "bool", "blob".
const char* ColumnTypeName(ColumnType type);
// Parses a wire name; false when unknown.
bool ParseColumnType(std::string_view name, ColumnType& type);

enum class Storage { Int32, Float64, Byte, Bytes };
Storage StorageOf(ColumnType type);

class Column final {
public:
    Column(QString name, ColumnType type);

    const QString& name() const { return name_; }
    ColumnType type() const { return type_; }
    Storage storage() const { return StorageOf(type_); }
    int size() const { return size_; }

    void reserve(int rows, std::size_t textBytes = 0);

    // Appending: the value must match the column's storage (Int32 for Int,
    // Float64 for Float/Currency/Date/DateTime, Byte for Bool, Bytes for
    // Text/Memo/Blob); appendNull works for all.
    void appendInt(std::int32_t v);
    void appendDouble(double v);
    void appendBool(bool v);
    void appendBytes(std::string_view utf8);
    void appendNull();

    bool isNull(int row) const { return !nulls_.empty() && (nulls_[row >> 6] >> (row & 63) & 1); }
    bool hasNulls() const { return !nulls_.empty(); }
    std::int32_t intAt(int row) const { return ints_[row]; }
    double doubleAt(int row) const { return doubles_[row]; }
    bool boolAt(int row) const { return bytes_[row] != 0; }
    std::string_view bytesAt(int row) const {
        return {pool_.data() + offsets_[row], offsets_[row + 1] - offsets_[row]};
    }
    QString textAt(int row) const;

    // Any cell as a number: ints, doubles and bools directly; texts parsed
    // (0 when not a number). Null gives 0.
    double numberAt(int row) const;
    // The cell as a QVariant of the natural type (null → invalid QVariant).
    QVariant valueAt(int row) const;

    // Overwrites one cell. Text cells are rare to edit, so that rebuilds the pool.
    void setInt(int row, std::int32_t v);
    void setDouble(int row, double v);
    void setBool(int row, bool v);
    void setBytes(int row, std::string_view utf8);
    void setNull(int row);
    // Sets a cell from a QVariant, converted to the column's storage. False
    // when the value cannot be converted (the cell is left unchanged).
    bool setValue(int row, const QVariant& v);

    void clear();
    std::size_t memoryBytes() const;

    // Raw access for the codecs.
    const std::vector<std::int32_t>& ints() const { return ints_; }
    const std::vector<double>& doubles() const { return doubles_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    const std::vector<std::uint32_t>& offsets() const { return offsets_; }
    const std::string& pool() const { return pool_; }
    const std::vector<std::uint64_t>& nulls() const { return nulls_; }
    std::vector<std::int32_t>& ints() { return ints_; }
    std::vector<double>& doubles() { return doubles_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::vector<std::uint32_t>& offsets() { return offsets_; }
    std::string& pool() { return pool_; }
    std::vector<std::uint64_t>& nulls() { return nulls_; }
    void setSize(int rows) { size_ = rows; }

private:
    void markNull(int row, bool null);
    void pushNullBit(bool null);

    QString name_;
    ColumnType type_;
    int size_ = 0;
    std::vector<std::int32_t> ints_;
    std::vector<double> doubles_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> offsets_{0};
    std::string pool_;
    std::vector<std::uint64_t> nulls_; // empty until the first null
};

class Table final {
public:
    Table() = default;
    Table(Table&&) noexcept = default;
    Table& operator=(Table&&) noexcept = default;
    Table(const Table&) = default;
    Table& operator=(const Table&) = default;

    Column& addColumn(const QString& name, ColumnType type);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const { return columns_.empty() ? 0 : columns_.front().size(); }
    Column& column(int i) { return columns_[i]; }
    const Column& column(int i) const { return columns_[i]; }
    // Case-insensitive lookup by name; -1 when absent.
    int indexOf(QStringView name) const;
    void reserve(int rows);
    void clearRows();
    std::size_t memoryBytes() const;

private:
    std::vector<Column> columns_;
};

} // namespace nervalo

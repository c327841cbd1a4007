#pragma once
// An in-memory client dataset over a typed columnar Table: a current-row
// cursor, Edit/Post of single fields, display formats, and observers (views)
// that can be detached while a worker thread reloads the data.
//
// Threading: a dataset is used by one thread at a time. Observers live on the
// main thread, so a worker may load a dataset only while no observer is
// attached or while controls are disabled (the loading protocol does both).
#include "codec/Table.h"
#include <QLocale>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace nervalo {

class ClientDataSet;

// Raised for misuse: an unknown field, Post outside Edit, a closed dataset.
class DataSetError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A view of a dataset. Called on the dataset's thread, never while controls
// are disabled; EnableControls sends one dataSetReset for everything missed.
class DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    virtual void dataSetReset() = 0;             // structure and/or rows replaced, dataset opened or closed
    virtual void dataSetRowChanged(int row) = 0; // values of one row changed (Post)
    virtual void dataSetCursorMoved(int /*row*/) {}
};

// A light handle on one column of a dataset, reading the current row (the
// edit buffer first while editing). A dataset without a current row reads as
// null. Conversions that cannot be made (AsInteger of "abc", of a number out
// of the 32-bit range) throw DataSetError.
class Field final {
public:
    // A handle from a const dataset reads only: its writers throw DataSetError.
    Field(const ClientDataSet* ds, int column) : ds_(ds), column_(column) {}
    Field(ClientDataSet* ds, int column) : ds_(ds), writable_(ds), column_(column) {}

    QString FieldName() const;
    ColumnType DataType() const;
    int Index() const { return column_; }
    bool IsNull() const;
    qint32 AsInteger() const; // floats round half away from zero; null gives 0
    double AsFloat() const;   // texts parsed with "." as decimal point; null gives 0
    // Plain text: numbers as "1234.5" (no grouping, "." as decimal point),
    // dates as "dd.MM.yyyy" / "dd.MM.yyyy HH:mm", booleans "True"/"False".
    QString AsString() const;
    bool AsBoolean() const; // numbers: != 0; texts: T/Y/1 true, F/N/0/empty false
    QVariant Value() const; // natural type; dates as their day count; null → invalid
    // The value as the user sees it: numbers (Int, Float, Currency) through
    // the display format when one is set, in the default QLocale; everything
    // else, and numbers without a format, as AsString. Null shows as empty text.
    QString DisplayText() const;
    QString DisplayFormat() const;
    void SetDisplayFormat(const QString& format) const;

    // Writing needs the dataset in Edit state (or Insert after Append). The
    // value is converted to the column's type at once (dates accept QDate and
    // QDateTime); one that cannot be converted throws and changes nothing.
    void SetValue(const QVariant& v) const;
    void SetAsInteger(qint32 v) const { SetValue(v); }
    // Numbers into a Float/Currency/Date column and texts into a Text/Memo
    // column take a typed path with no conversion: a walk that writes one or
    // two fields into every row costs little more than writing the columns.
    void SetAsFloat(double v) const;
    void SetAsString(const QString& v) const;

private:
    ClientDataSet& writable() const;
    const Column& column() const;

    const ClientDataSet* ds_;
    ClientDataSet* writable_ = nullptr;
    int column_;
};

class ClientDataSet final {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    ClientDataSet() = default;
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    // Assigns a whole data packet: structure and rows are replaced, display
    // formats are cleared, the dataset is open and on its first row.
    void SetData(Table table);
    const Table& Data() const { return table_; }

    // Takes the columns of `prototype` (no rows), open and empty; for copying
    // a reader row by row with AppendRow.
    void SetStructure(const Table& prototype);
    // Appends row `row` of `source` and moves there. The layout must match:
    // same column count and the same storage per column (names are not
    // compared, the copy goes by position); else DataSetError.
    void AppendRow(const Table& source, int row);

    bool Active() const { return state_ != State::Inactive; }
    State GetState() const { return state_; }
    void Open();         // opens with the current structure (no-op when open)
    void Close();        // keeps nothing: rows and formats are dropped
    void EmptyDataSet(); // drops every row, keeps columns and formats

    int RecordCount() const { return Active() ? table_.rowCount() : 0; }
    int RecNo() const { return row_ + 1; } // 1-based, 0 when empty
    int Row() const { return row_; }       // 0-based current row, -1 when empty
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // Navigation needs an open dataset (else DataSetError). Leaving a row
    // while editing posts the edit when a field was set, else cancels it.
    // First: Bof, and Eof only when empty. Last: Eof, and Bof only when empty.
    // Next on the last row sets Eof and Prior on the first sets Bof, the
    // cursor staying where it is; any other move clears both.
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves to a 0-based row; false (cursor unchanged) when out of range.
    bool MoveTo(int row);
    // Moves to the first row whose field equals `value`: numbers compared as
    // numbers (an int 5 finds 5.0), dates also by QDate/QDateTime, texts
    // case-sensitively unless caseInsensitive. An invalid QVariant finds a
    // null cell; a text that is no number never matches a number column.
    // False and cursor unchanged when no row matches; unknown field throws.
    bool Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);

    int FieldCount() const { return table_.columnCount(); }
    // Fields and FieldByName throw DataSetError for an unknown field; the
    // const forms give read-only handles.
    Field Fields(int index) const;
    Field Fields(int index);
    Field FieldByName(const QString& name) const;
    Field FieldByName(const QString& name);
    int FindField(const QString& name) const; // column index, -1 when absent

    // Edit/Post of single fields of the current row: values set while editing
    // stay in an edit buffer and reach the columns on Post. Edit needs a
    // current row; Post outside Edit/Insert throws; Cancel drops the buffer.
    void Edit();
    void Post();
    void Cancel();
    // Appends an empty (all null) row and enters Insert; Post keeps it,
    // Cancel removes it.
    void Append();

    // Bracketing bulk changes (nestable): observers are told nothing while
    // disabled, then one dataSetReset on the last EnableControls if anything
    // (rows, structure, formats, cursor) changed meanwhile.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    void Attach(DataSetObserver* observer);
    void Detach(DataSetObserver* observer);

    // Used by Field.
    const QString& displayFormat(int column) const;
    void setDisplayFormat(int column, const QString& format);
    void setFieldValue(int column, const QVariant& v);
    // The typed writes: the value goes into the column at once and the
    // cell's previous value is kept until Post, for Cancel. Other storages
    // fall back to setFieldValue.
    void setFieldNumber(int column, double v);
    void setFieldText(int column, const QString& v);
    const QVariant* pendingValue(int column) const { // the edit buffer's value, or nullptr
        for (const auto& [col, value] : editBuffer_)
            if (col == column)
                return &value;
        return nullptr;
    }

private:
    void notifyReset();
    void notifyRow(int row);
    void notifyCursor();
    void requireActive() const;
    void requireColumn(int column) const;
    void checkBrowseMode();
    void moveCursor(int row, bool bof, bool eof);
    void requireEditing() const;
    // Before a typed write of `column`: a buffered value of it is dropped
    // (the later write wins) and the cell's value is kept once for Cancel.
    void keepForCancel(int column);
    void restoreKept();

    Table table_;
    std::vector<QString> formats_;
    State state_ = State::Inactive;
    int row_ = -1;
    int rowBeforeInsert_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    int disableCount_ = 0;
    bool pendingReset_ = false;
    std::vector<std::pair<int, QVariant>> editBuffer_;
    // Cells written by the typed path during this edit, as they were before.
    struct Kept {
        int column;
        bool wasNull;
        double number;
        std::string text;
    };
    std::vector<Kept> kept_;
    std::vector<DataSetObserver*> observers_;
};

// Formats a number with a picture format such as "#,###,##0.00" or
// "#,###,##00.00": "," groups thousands, the zeros before the point give the
// minimum integer digits, the characters after it the decimals (0 = always,
// # = when non-zero). Separators and the minus sign come from the locale;
// other characters before the first or after the last placeholder are copied
// as they are. Rounding: the value is taken as its 15-significant-digit
// decimal text (2.675 is "2.675" there, though stored slightly below) and
// that text is rounded half away from zero at the last shown decimal. A value
// that rounds to zero shows no minus sign. A format without placeholders
// (empty) gives the plain number with the locale's decimal point. NaN and
// infinities show as "NAN", "INF", "-INF".
QString FormatFloat(const QString& format, double value, const QLocale& locale);

} // namespace nervalo

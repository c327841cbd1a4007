// Excel export of a grid, read back from the written .xlsx: the rows the grid
// shows in its order, visible columns in the user's order, captions as the
// header row, numbers as numbers; the save dialog seam and the file name.
// Runs under the Turkish locale, set up the way the program does it, since a
// Turkish desktop is where numbers in the sheet's XML once came out as
// "1884,99".
#include "GridSamples.h"
#include "common/Locale.h"
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include "kit/SaveDialog.h"
#include "kit/XlsxExport.h"
#include "support/Missing.h"
#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <clocale>

using namespace nervalo;

namespace {

// One member of the .xlsx (a zip) as text; empty when no reader is installed.
QString ZipMember(const QString& path, const QString& member) {
    QProcess p;
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    else if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        p.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral(
                     "import "
                     "sys,zipfile;sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                 path, member});
    else
        return {};
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int ColumnOf(const QString& ref) {
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// A number as the file format wants it (C locale); a text that is no such
// number comes back as a string that names it, so a comparison shows it.
QVariant XmlNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok); // QString parses the C locale only
    return ok ? QVariant(value) : QVariant(QStringLiteral("not a number: ") + text);
}

// The first sheet's cells: texts as QString, numbers as double, booleans as
// bool, empty cells invalid.
QList<QList<QVariant>> ReadSheet(const QString& xml) {
    QList<QList<QVariant>> rows;
    QXmlStreamReader reader(xml);
    QString type;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"row") {
            rows.append(QList<QVariant>());
        } else if (reader.name() == u"c") {
            type = reader.attributes().value(QStringLiteral("t")).toString();
            column = ColumnOf(reader.attributes().value(QStringLiteral("r")).toString());
        } else if (reader.name() == u"v" || reader.name() == u"t") {
            const QString text = reader.readElementText();
            QVariant value = text;
            if (type == QStringLiteral("b"))
                value = text == QStringLiteral("1");
            else if (type.isEmpty() || type == QStringLiteral("n"))
                value = XmlNumber(text);
            while (rows.last().size() <= column)
                rows.last().append(QVariant());
            rows.last()[column] = value;
        }
    }
    return rows;
}

struct Fixture {
    ClientDataSet ds;
    DataSource source{&ds};
    DataGrid grid;
    Fixture() {
        GridColumn key;
        key.fieldName = QStringLiteral("STOK_STOKNO");
        key.visible = false;
        grid.AddColumn(key);
        GridColumn adi;
        adi.fieldName = QStringLiteral("ADI");
        adi.caption = QStringLiteral("Açıklama");
        grid.AddColumn(adi);
        GridColumn fiyat;
        fiyat.fieldName = QStringLiteral("FIYAT"); // no caption: the field name heads it
        grid.AddColumn(fiyat);
        GridColumn durum;
        durum.fieldName = QStringLiteral("DURUM");
        durum.caption = QStringLiteral("Durum");
        durum.kind = CellKind::Icon;
        durum.items = {{0, QStringLiteral("Yok"), 0},
                       {QStringLiteral("1"), QStringLiteral("Var"), 0},
                       {3, QStringLiteral("Yolda"), 0},
                       {QStringLiteral("5"), QStringLiteral("Tedarik"), 0}};
        grid.AddColumn(durum);
        GridColumn bilgi;
        bilgi.caption = QStringLiteral("Fiyat Bilgisi");
        bilgi.kind = CellKind::Custom;
        bilgi.exportText = [](int dataRow) { return QStringLiteral("satır %1").arg(dataRow); };
        grid.AddColumn(bilgi);
        grid.SetDataSource(&source);
        ds.SetData(nervalo::testing::StockTable());
        ds.FieldByName(QStringLiteral("FIYAT")).SetDisplayFormat(QStringLiteral("#,###,##0.00"));
    }
};

class ScriptedDialog final : public SaveDialogs {
public:
    QString answer;
    QStringList filters;
    QString GetSaveFileName(QWidget*, const QString& filter) override {
        filters << filter;
        return answer;
    }
};

} // namespace

class TestXlsxExport final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The locale must really be Turkish, or this proves nothing
        // (scripts/deps.sh generates tr_TR.UTF-8).
        QCOMPARE(QLocale().name(), QStringLiteral("tr_TR"));
        QVERIFY2(QByteArray(std::setlocale(LC_CTYPE, nullptr)).startsWith("tr_TR"),
                 "tr_TR.UTF-8 is not installed: run scripts/deps.sh");
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    }
    void init() {
        QVERIFY(dir_.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty() &&
            QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            NERVALO_SKIP_MISSING(QStringLiteral("unzip or python3, to read the .xlsx back"));
    }
    void cleanup() { SetFileDialogs(nullptr); }

    void wholeGrid() {
        Fixture f;
        f.grid.SortBy(2, Qt::DescendingOrder);
        f.grid.SetFindText(QStringLiteral("a"), 1);           // rows 0, 1, 2, 4
        f.grid.View()->horizontalHeader()->moveSection(2, 1); // FIYAT before ADI
        const QString path = dir_.filePath(QStringLiteral("liste.xlsx"));
        ExportGridToXlsx(f.grid, path);

        const QList<QList<QVariant>> sheet =
            ReadSheet(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        const QList<QList<QVariant>> expected = {
            {"FIYAT", "Açıklama", "Durum", "Fiyat Bilgisi"}, {100.25, "İç Ayna", "Tedarik", "satır 2"},
            {12.5, "YAĞ FİLTRESİ", "Var", "satır 0"},        {12.5, "Çamurluk", "Yolda", "satır 4"},
            {QVariant(), "balata", "Yok", "satır 1"},
        };
        QCOMPARE(sheet, expected);
        // The amounts keep their display format as the cells' number format.
        QVERIFY(ZipMember(path, QStringLiteral("xl/styles.xml"))
                    .contains(QStringLiteral("formatCode=\"#,###,##0.00\"")));
    }

    // The widths of the sheet's columns follow the grid's (Excel stores
    // characters of 7 pixels plus 5 pixels of padding) and are C-locale
    // numbers, as are the cell values wholeGrid reads back.
    void columnWidths() {
        Fixture f;
        f.grid.SetColumnWidth(1, 184);
        f.grid.SetColumnWidth(2, 75);
        const QString path = dir_.filePath(QStringLiteral("genislik.xlsx"));
        ExportGridToXlsx(f.grid, path);
        QList<int> expected;
        for (const int c : f.grid.VisualColumns())
            if (f.grid.Column(c).visible)
                expected << std::max(f.grid.ColumnWidth(c), 20);
        QList<QVariant> widths;
        QXmlStreamReader reader(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"col")
                widths << XmlNumber(reader.attributes().value(QStringLiteral("width")).toString());
        QCOMPARE(widths.size(), expected.size());
        for (int i = 0; i < widths.size(); ++i) {
            QVERIFY2(widths[i].typeId() == QMetaType::Double, qPrintable(widths[i].toString()));
            QVERIFY2(qAbs(widths[i].toDouble() * 7 - 5 - expected[i]) < 0.5,
                     qPrintable(QStringLiteral("column %1: %2").arg(i).arg(widths[i].toDouble())));
        }
    }

    void emptyGrid() {
        Fixture f;
        f.ds.EmptyDataSet();
        const QString path = dir_.filePath(QStringLiteral("bos.xlsx"));
        ExportGridToXlsx(f.grid, path);
        const QList<QList<QVariant>> sheet =
            ReadSheet(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        QCOMPARE(sheet, (QList<QList<QVariant>>{{"Açıklama", "FIYAT", "Durum", "Fiyat Bilgisi"}}));
    }

    void saveDialog_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "liste"
                                      << "liste.xlsx";
        QTest::newRow("xls becomes xlsx") << "liste.xls"
                                          << "liste.xlsx";
        QTest::newRow("xlsx kept") << "liste.XLSX"
                                   << "liste.XLSX";
        QTest::newRow("cancelled") << ""
                                   << "";
    }

    void saveDialog() {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        Fixture f;
        ScriptedDialog dialog;
        dialog.answer = answer.isEmpty() ? QString() : dir_.filePath(answer);
        SetFileDialogs(&dialog);
        const QString path = ExcelKaydet(f.grid, nullptr);
        QCOMPARE(dialog.filters, QStringList{QStringLiteral("Excel|*.xls*")});
        QCOMPARE(path, written.isEmpty() ? QString() : dir_.filePath(written));
        if (!path.isEmpty())
            QCOMPARE(ReadSheet(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"))).size(), 7);
    }

    void unwritablePath() {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(XlsxError,
                                 ExportGridToXlsx(f.grid, dir_.filePath(QStringLiteral("yok/liste.xlsx"))));
    }

private:
    QTemporaryDir dir_;
};

int main(int argc, char* argv[]) {
    qputenv("LC_ALL", "tr_TR.UTF-8");
    qputenv("LANG", "tr_TR.UTF-8");
    // The C library takes the locale from the environment when the
    // application starts; Qt may have read its own before main().
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication app(argc, argv);
    nervalo::ApplyLocale(app);
    TestXlsxExport test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_xlsxexport.moc"

/*
 * Shows the rows of one collection in a grid whose columns come from kKolonlar, with "Kapat",
 * "Excel Kaydet" and a hidden "PDF Al" button below it. The caller fills TAH and may call EnIyile
 * for number formats and widths and PdfAlHazirla for the receipt button before showing the window.
 * "PDF Al" opens the remembered connection, asks the server for the receipt stream by payment
 * number, writes it through Kaydet and opens only a file that this fetch wrote.
 */
#include "Tayrinti_tahsilat.h"
#include "common/DataSetHelpers.h"
#include "common/ErrorBox.h"
#include "common/Folders.h"
#include "common/Shell.h"
#include "kit/DataGrid.h"
#include "kit/XlsxExport.h"
#include "ordering/DetailParts.h"
#include "remote/RemoteConnection.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// One grid column: `shown` is its visibility when the grid is built, and `chooser` decides whether
// the user can bring it back from the column chooser.
struct TahsilatKolonu {
    const char* field; // also the header
    bool shown;
    bool chooser;
};

// The first six columns are visible. EvrakNo, Ref and Saat start hidden but can be chosen. Kur,
// KurTL and Döviz Tutar are neither shown nor choosable.
const TahsilatKolonu kKolonlar[] = {
    {"Tarih", true, true}, {"Türü", true, true},     {"Cins", true, true},     {"Vade", true, true},
    {"Tutar", true, true}, {"Açıklama", true, true}, {"EvrakNo", false, true}, {"Ref", false, true},
    {"Saat", false, true}, {"Kur", false, false},    {"KurTL", false, false},  {"Döviz Tutar", false, false},
};

// Writes `bytes` to `path` whole or not at all.
bool Kaydet(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces `path` only on commit. A short write skips
    // the commit, so the old content stays and the result is false.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    resize(1064, 529);
    // The grid is built inside the callback, so cxGrid2 is set only once LayOutDetailWindow has
    // called it.
    LayOutDetailWindow(
        *this,
        [this] {
            BuildGrid();
            return cxGrid2;
        },
        [this] { return BuildBottom(); });
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() {
    // Members are destroyed before QDialog deletes its child widgets, so the grid outlives
    // DataSource1 and tah_. Detaching it here keeps it from referring to them afterwards.
    cxGrid2->SetDataSource(nullptr);
}

void Tayrinti_tahsilat::BuildGrid() {
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // Columns are added in table order, and each field name also serves as the header.
    for (const TahsilatKolonu& k : kKolonlar) {
        GridColumn c;
        c.fieldName = QString::fromUtf8(k.field);
        c.visible = k.shown;
        c.inChooser = k.chooser;
        cxGrid2->AddColumn(c);
    }
    // Five items bound to no column and no field: they show nothing.
    for (int i = 0; i < 5; ++i)
        cxGrid2->AddSummary({SummaryKind::Sum, {}, -1, {}});
    cxGrid2->SetRowHeight(40);
    cxGrid2->SetHeaderHeight(40);
    cxGrid2->SetFilterButtons(true);
    cxGrid2->SetFooterVisible(true);
    cxGrid2->SetIncrementalSearch(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    cxGrid2->setFont(font);
    // The data source is attached last, after all columns and summaries exist.
    cxGrid2->SetDataSource(&DataSource1);
}

QWidget* Tayrinti_tahsilat::BuildBottom() {
    auto* panel = new QWidget(this);
    panel->setFixedHeight(92);
    auto* row = new QHBoxLayout(panel);
    belgeyaz = new QPushButton(QStringLiteral("PDF Al"), panel);
    belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    belgeyaz->setFixedWidth(177);
    // The button stays hidden until PdfAlHazirla is given a payment number above 0.
    belgeyaz->setVisible(false);
    row->addWidget(belgeyaz);
    row->addStretch(1);
    auto* buttons = new QVBoxLayout;
    Kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Kapat);
    buttons->addWidget(Button2);
    row->addLayout(buttons);
    connect(belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
    connect(Kapat, &QPushButton::clicked, this, &Tayrinti_tahsilat::KapatClick);
    connect(Button2, &QPushButton::clicked, this, &Tayrinti_tahsilat::Button2Click);
    return panel;
}

void Tayrinti_tahsilat::EnIyile() {
    // Formats are applied only to an open dataset, but the best fit runs either way.
    if (tah_.Active())
        SayiBicimle(tah_);
    cxGrid2->ApplyBestFit();
}

void Tayrinti_tahsilat::PdfAlHazirla(RemoteConnection& con, int sirano) {
    con_ = &con;
    sirano_ = sirano;
    // For example, 0 or a negative number keeps the button hidden, while 17 shows it.
    belgeyaz->setVisible(sirano > 0);
}

QString Tayrinti_tahsilat::MakbuzYolu(int sirano) {
    // For example, payment 17 gives "sanalposodeme17.pdf" inside the documents folder.
    return QDir(BelgelerKlasoru()).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
}

void Tayrinti_tahsilat::belgeyazClick() {
    // Without PdfAlHazirla there is no connection, and the click does nothing.
    if (!con_)
        return;
    const QString yol = MakbuzYolu(sirano_);
    // The old receipt is removed first, so a failed fetch cannot leave an earlier receipt behind
    // under this name.
    if (QFile::exists(yol))
        QFile::remove(yol);
    try {
        con_->Open();
    } catch (const std::exception&) {
        // Opened from a click: nobody above would show it.
        ShowDefaultError(ErrorText(std::current_exception()));
        // On an open failure the method returns before Close, since nothing was opened.
        return;
    }
    bool kaydedildi = false;
    try {
        TServerMethods1Client proxy(*con_);
        qint64 boy = 0;
        QIODevice* akis = proxy.SAnalPosPdfVer(sirano_, boy);
        // An announced length of 0 means there is no receipt, and nothing is written.
        if (boy != 0)
            if (const std::optional<QByteArray> bytes = ReadStream(akis, boy))
                kaydedildi = Kaydet(yol, *bytes);
    } catch (const std::exception&) {
        // The receipt is simply not there; the user may try again.
    }
    // Close runs after both a successful and a swallowed failing fetch.
    con_->Close();
    // Only what this fetch saved: a file that could not be deleted is stale.
    if (kaydedildi)
        TheShell().open(yol);
}

void Tayrinti_tahsilat::KapatClick() {
    close();
}

void Tayrinti_tahsilat::Button2Click() {
    try {
        // Errors from choosing or writing the file go to the default error box, and the window
        // stays open.
        ExcelKaydet(*cxGrid2, this);
    } catch (const std::exception&) {
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}

} // namespace nervalo

// End to end: a dealer signed in to the demo server opens "Cari Ekstre",
// double-clicks an invoice row and a card-payment collection row, and
// fetches the payment receipt; the desktop's viewer is handed a real PDF
// whose bytes are the server's.
#include "TestServer.h"
#include "account/Tayrinti_fatura.h"
#include "account/Tayrinti_tahsilat.h"
#include "app/TForm1.h"
#include "client/catalogue/CatalogueFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Deployment.h"
#include "common/Folders.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include "signin/Tgirisform.h"
#include "support/ScopedDeployment.h"
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Scrolls grid row `row` into view and double-clicks it.
void OpenRow(DataGrid& grid, int row) {
    // The row is scrolled into view first, so the double-click lands on a visible cell even far
    // down a long statement.
    grid.View()->scrollTo(grid.Model().index(row, grid.ColumnOfField(QStringLiteral("TURADI"))));
    DoubleClickRow(grid, row, QStringLiteral("TURADI"));
}

// A PDF without its creation time and document id, which change with every rendering.
QByteArray WithoutDates(const QByteArray& pdf) {
    // Latin-1 maps each byte to one character and back, so binary PDF content survives the round
    // trip unchanged apart from the two removed entries.
    QString text = QString::fromLatin1(pdf);
    text.remove(QRegularExpression(QStringLiteral(R"(/CreationDate \([^)]*\))")));
    text.remove(QRegularExpression(QStringLiteral(R"(/ID \[[^\]]*\])")));
    return text.toLatin1();
}

// What the server renders for card payment `sirano`, fetched on its own.
QByteArray ServerReceipt(const TestServer& server, int sirano) {
    // A separate connection signs in with the demo dealer's credentials and has the receipt
    // rendered a second time. A failed read gives an empty array, which fails the comparison.
    RemoteConnection c;
    c.SetParam(QStringLiteral("HostName"), server.host());
    c.SetParam(QStringLiteral("Port"), QString::number(server.port()));
    c.SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
    c.Open();
    TServerMethods1Client proxy(c);
    qint64 boy = 0;
    QIODevice* s = proxy.SAnalPosPdfVer(sirano, boy);
    return ReadStream(s, boy).value_or(QByteArray());
}
} // namespace

class TestStatementE2E final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    // Receipts are saved here, and the expected file path is built from it.
    QTemporaryDir documents_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        SetDocumentsFolder(documents_.path());
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }
    // Resets the documents folder so the temporary directory is not used after it is removed.
    void cleanupTestCase() { SetDocumentsFolder({}); }

    void statementToReceipt() {
        TestServer server;
        QVERIFY(server.start({QStringLiteral("--demo-workstation"), QStringLiteral("E2E-WS")}));
        const ScopedDeployment deployment(server.host(), server.port());
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("e2e-ws"));
        RecordingMessages messages;
        ExitRecorder exit;
        ErrorRecorder errors;
        // Records the files handed to the desktop's viewer instead of opening them.
        RecordingShell shell;
        DialogScript dialogs;

        QString faturaNo;
        QString geneltoplam;
        // Zero means no card-payment receipt has been fetched yet. The row loop below stops as
        // soon as it becomes positive.
        int sirano = 0;
        dialogs.runner = [&](QDialog& d) {
            d.show();
            if (auto* giris = qobject_cast<Tgirisform*>(&d)) {
                return SignInAs(*giris, QStringLiteral("bayi"));
            }
            if (auto* fatura = qobject_cast<Tayrinti_fatura*>(&d)) {
                faturaNo = fatura->_evrakno->text();
                geneltoplam = fatura->geneltoplaml->text();
                return PressAndWait(d, fatura->Kapat);
            }
            if (auto* tahsilat = qobject_cast<Tayrinti_tahsilat*>(&d)) {
                // Only a collection with the receipt button visible records its number and fetches
                // the receipt. Other collections are just closed, and the search moves on.
                if (tahsilat->belgeyaz->isVisible()) {
                    sirano = tahsilat->sirano();
                    QTest::mouseClick(tahsilat->belgeyaz, Qt::LeftButton);
                }
                return PressAndWait(d, tahsilat->Kapat);
            }
            return int(QDialog::Rejected);
        };

        TForm1 w;
        QVERIFY2(w.FormCreate(), qPrintable(messages.boxes.join(QChar('|'))));
        w.resize(1350, 652);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(exit.count.load(), 0);

        QTabWidget* tabs = w.pageControl();
        const int sheet = tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("sccariekstre")));
        QCOMPARE(tabs->tabText(sheet), QStringLiteral("Cari Ekstre"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(sheet).center());
        auto* ekstre = tabs->widget(sheet)->findChild<DataGrid*>(QStringLiteral("cxGrid5"));
        QVERIFY(ekstre);
        QTRY_VERIFY_WITH_TIMEOUT(ekstre->isEnabled() && ekstre->RowCount() > 0, 30000);
        // Loading leaves the caption as the plain title, with no count in front of it.
        QCOMPARE(tabs->tabText(sheet), QStringLiteral("Cari Ekstre"));

        // The last balance is the sum of debits minus credits.
        const auto value = [&](int row, const char* field) {
            return ekstre->Model().data(
                ekstre->Model().index(row, ekstre->ColumnOfField(QLatin1String(field))),
                DataGridModel::ValueRole);
        };
        // Running total as in the statement: rows with BORC 100/ALACAK 0 and BORC 0/ALACAK 40 give
        // 60, which must equal the last row's BAKIYE.
        double bakiye = 0;
        for (int row = 0; row < ekstre->RowCount(); ++row)
            bakiye += value(row, "BORC").toDouble() - value(row, "ALACAK").toDouble();
        QCOMPARE(value(ekstre->RowCount() - 1, "BAKIYE").toDouble(), bakiye);

        // An invoice row.
        const int fatura = GridRowOf(*ekstre, QStringLiteral("TURADI"), QStringLiteral("Satış Faturası"));
        QVERIFY(fatura >= 0);
        OpenRow(*ekstre, fatura);
        QTRY_VERIFY(dialogs.names.contains(QStringLiteral("ayrinti_fatura")));
        QVERIFY(!faturaNo.isEmpty());
        QVERIFY(!geneltoplam.isEmpty());

        // Collection rows until one was paid by card.
        for (int row = 0; row < ekstre->RowCount() && sirano == 0; ++row)
            if (value(row, "TURADI").toString() == QLatin1String("Tahsilat"))
                OpenRow(*ekstre, row);
        // Each "Tahsilat" row was opened in turn until one set `sirano` through its receipt
        // button.
        QVERIFY2(sirano > 0, "no card-payment collection in the demo statement");
        QVERIFY(dialogs.names.contains(QStringLiteral("ayrinti_tahsilat")));

        // The expected file is named after the payment number, for example sirano 12 gives
        // sanalposodeme12.pdf. The viewer must have been handed exactly that one file.
        const QString path = documents_.filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
        QCOMPARE(shell.opened, QStringList{path});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Rendered twice, the two differ only in when they were made.
        QCOMPARE(WithoutDates(bytes), WithoutDates(ServerReceipt(server, sirano)));
        // A successful run shows no message box and records no error.
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('|')));
    }
};

QTEST_MAIN(TestStatementE2E)
#include "tst_statement_e2e.moc"

// "Başka Cari Seç" in the main window: the selection runs with its counts on
// the window's own connection and record, and however it ends, the header,
// the cart and the stock list follow the current customer.
#include "TestServer.h"
#include "client/catalogue/CatalogueFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "kit/DataGrid.h"
#include "sales/Tseccari.h"
#include <QLabel>
#include <QPushButton>

using namespace nervalo;
using namespace nervalo::testing;

class TestBaskaCariSec final : public QObject {
    Q_OBJECT
    TestServer server_;
    // XDG_CONFIG_HOME points here, so anything the main window saves as settings lands in a
    // temporary folder.
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        // Registers the nervalo resource bundle before any window needs its files.
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QVERIFY(server_.start());
    }

    void switchRefreshes_data() {
        QTest::addColumn<QString>("customer"); // searched and chosen; empty: the close box
        QTest::addColumn<int>("carino");
        QTest::addColumn<QString>("cariAdi");
        // The close box must leave the customer number at 3 and the name label at the name set on
        // the record before the switch.
        QTest::newRow("close box keeps the customer") << "" << 3 << "ÇAĞDAŞ OTO YEDEK PARÇA";
        QTest::newRow("another customer") << "MARMARA" << 5 << "MARMARA OTO ELEKTRİK";
    }
    void switchRefreshes() {
        QFETCH(QString, customer);
        QFETCH(int, carino);
        QFETCH(QString, cariAdi);
        CartRecorder cart;
        RecordingMessages messages;
        ExitRecorder exit;
        DialogScript dialogs;
        QString counted;
        // Runs the selection dialog. It reads the count caption before showing the dialog, then
        // either closes it or searches for the customer and presses Sec, and returns the dialog's
        // result either way.
        dialogs.runner = [&](QDialog& d) {
            auto& secim = static_cast<Tseccari&>(d);
            counted = secim.alinditus->text();
            d.show();
            if (customer.isEmpty()) {
                d.close();
                return d.result();
            }
            secim.NEdit1->setText(customer);
            QTest::keyClick(secim.NEdit1, Qt::Key_Return);
            secim.findChild<QPushButton*>(QStringLiteral("Sec"))->click();
            return d.result();
        };
        MainWindow m(server_.port(), 3, 2);
        m.w.sbilgi().SetCariAdi(QStringLiteral("ÇAĞDAŞ OTO YEDEK PARÇA"));
        m.w.sbilgi().SetSaticiAdi(QStringLiteral("SELİN AKSOY"));
        m.w.sbilgi().SetSaticiTelefon(QStringLiteral("0544"));
        m.w.sbilgi().SetSaticiMail(QStringLiteral("s@x"));
        m.w.ApplyUserType(2);
        m.w.araedit()->setText(QStringLiteral("FILTRE"));
        // The stock list is filled first so the test can see the switch empty it; the search
        // against the real server gets up to 30 seconds.
        m.stock()->SpeedButton2Click();
        QTRY_VERIFY_WITH_TIMEOUT(!m.stock()->Searching(), 30000);
        QVERIFY(m.grid("cxGrid1")->RowCount() > 0);
        m.showTab("ssepet");
        QVERIFY(cart.last);
        // Cleared so that only the calls the switch causes are compared.
        cart.last->calls.clear();

        auto* tus = m.w.findChild<QPushButton*>(QStringLiteral("musteritus"));
        QVERIFY(tus->isVisible());
        QTest::mouseClick(tus, Qt::LeftButton);
        QCOMPARE(dialogs.names, QStringList{"seccari"});
        QVERIFY(!counted.isEmpty()); // counted before it was shown
        QCOMPARE(m.w.sbilgi().CARINO(), carino);
        QCOMPARE(m.w.findChild<QLabel*>(QStringLiteral("cariadilbl"))->text(), cariAdi);
        QCOMPARE(m.w.findChild<QLabel*>(QStringLiteral("kullanicilbl"))->text(), QStringLiteral("BAYI"));
        QCOMPARE(m.w.findChild<QLabel*>(QStringLiteral("saticilbl"))->text(),
                 QStringLiteral("SELİN AKSOY Telefonu: 0544 email: s@x"));
        // Either way the cart is refreshed exactly once and the stock list is emptied, with a 0
        // count. Its tab is shown with the filter text kept and selected in the focused search
        // box.
        QCOMPARE(cart.last->calls, QStringList{"SepetYenile"});
        QCOMPARE(m.grid("cxGrid1")->RowCount(), 0);
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("0=Stok Listesi"));
        QCOMPARE(m.w.pageControl()->currentWidget()->objectName(), QStringLiteral("sstoklistesi"));
        QCOMPARE(m.w.focusWidget(), m.w.araedit());
        QCOMPARE(m.w.araedit()->selectedText(), QStringLiteral("FILTRE"));
        // Neither way out ends the program or shows a message box.
        QCOMPARE(exit.count.load(), 0);
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
    }
};

QTEST_MAIN(TestBaskaCariSec)
#include "tst_baskacarisec.moc"

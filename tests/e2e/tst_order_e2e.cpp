// End to end: a dealer signed in to the demo server searches, puts an item in
// the cart with a quantity, changes the line, selects it, sends the order
// with delivery kind, cargo type, carrier and a note, and opens it among the
// previous orders, where the quantity and the note read back are the ones the
// server stored — all through the real windows, driven by keys and clicks.
#include "TestServer.h"
#include "app/TForm1.h"
#include "client/catalogue/CatalogueFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Deployment.h"
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "ordering/TONAYSIP.h"
#include "ordering/Tayrinti_siparis.h"
#include "ordering/Tstokayarinti.h"
#include "signin/Tgirisform.h"
#include "support/Missing.h"
#include "support/ScopedDeployment.h"
#include "support/TlsFront.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {

void ClickTab(TForm1& w, const char* sheet) {
    QTabWidget* tabs = w.pageControl();
    const int i = tabs->indexOf(tabs->findChild<QWidget*>(QLatin1String(sheet)));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
}

QString Caption(TForm1& w, const char* sheet) {
    QTabWidget* tabs = w.pageControl();
    return tabs->tabText(tabs->indexOf(tabs->findChild<QWidget*>(QLatin1String(sheet))));
}
} // namespace

const QString kNot = QStringLiteral("Uçtan uca deneme");

class TestOrderE2E final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    // The same flow straight to the server and through nginx over https, as
    // deployed: sign-in, search, the item's picture, cart, order, detail.
    void fromSearchToSentOrder_data() {
        QTest::addColumn<bool>("https");
        QTest::newRow("http") << false;
        QTest::newRow("https through nginx") << true;
    }
    void fromSearchToSentOrder() {
        QFETCH(bool, https);
        TestServer server;
        QVERIFY(server.start({QStringLiteral("--demo-workstation"), QStringLiteral("E2E-WS")}));
        TlsFront front;
        if (https) {
            if (!TlsFront::unavailableReason().isEmpty())
                NERVALO_SKIP_MISSING(TlsFront::unavailableReason());
            QVERIFY(front.start(server.port()));
        }
        const ScopedDeployment deployment(
            https ? Deployment{server.host(), front.port(), true, front.file(QStringLiteral("own-ca.pem"))}
                  : Deployment{server.host(), server.port()});
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("e2e-ws"));
        RecordingMessages messages;
        ExitRecorder exit;
        DialogScript dialogs;

        // What the dealer does in each window that opens.
        int adet = 3;
        int stokno = 0;
        QString eklemeToplami;
        QString siparisToplami;
        double kaydedilenMiktar = -1; // the item's quantity in the order the server stored
        dialogs.runner = [&](QDialog& d) {
            d.show();
            if (auto* giris = qobject_cast<Tgirisform*>(&d)) {
                return SignInAs(*giris, QStringLiteral("bayi"));
            }
            if (auto* ayrinti = qobject_cast<Tstokayarinti*>(&d)) {
                // The quantity typed over, then Enter, as a dealer does.
                QSpinBox* box = ayrinti->adet;
                box->setFocus();
                box->selectAll();
                Type(box, QString::number(adet));
                eklemeToplami = ayrinti->geneltutar->text();
                QTest::keyClick(box, Qt::Key_Return);
                return d.result();
            }
            if (auto* onay = qobject_cast<TONAYSIP*>(&d)) {
                // Second delivery kind already chosen; the first cargo type
                // and its first carrier.
                if (!onay->teslimler->checkedButton())
                    return int(QDialog::Rejected);
                QTest::mouseClick(onay->kargolar->buttons().first(), Qt::LeftButton);
                if (onay->kargocombo->currentIndex() <= 0)
                    onay->kargocombo->setCurrentIndex(1);
                Type(onay->aciklamagir, kNot);
                return PressAndWait(d, onay->Button1);
            }
            if (auto* ayrinti = qobject_cast<Tayrinti_siparis*>(&d)) {
                siparisToplami = d.findChild<QLabel*>(QStringLiteral("geneltoplaml"))->text();
                ClientDataSet& satirlar = ayrinti->sepet();
                for (satirlar.First(); !satirlar.Eof(); satirlar.Next())
                    if (satirlar.FieldByName(QStringLiteral("STOKNO")).AsInteger() == stokno)
                        kaydedilenMiktar = satirlar.FieldByName(QStringLiteral("MIKTAR")).AsFloat();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };

        TForm1 w;
        QVERIFY2(w.FormCreate(), qPrintable(messages.boxes.join(QChar('|'))));
        w.resize(1350, 652);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(exit.count.load(), 0);

        // Search and put the first item found in the cart, three of it.
        w.araedit()->clear();
        Type(w.araedit(), QStringLiteral("filtre"));
        QTest::keyClick(w.araedit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(Caption(w, "sstoklistesi").endsWith(QStringLiteral("=Stok Listesi")), 30000);
        DataGrid* stok = w.findChild<DataGrid*>(QStringLiteral("cxGrid1"));
        QVERIFY(stok->RowCount() > 0);
        DoubleClickRow(*stok, 0, QStringLiteral("ADI"));
        stokno = stok->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt();
        QVERIFY(stokno > 0);
        QTRY_VERIFY(dialogs.names.contains(QStringLiteral("stokayarinti")));
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
        QVERIFY(!eklemeToplami.isEmpty());

        // The cart shows the line; a second double-click changes it to 5.
        ClickTab(w, "ssepet");
        DataGrid* sepet = w.findChild<DataGrid*>(QStringLiteral("cxGrid2"));
        const auto miktar = [&] {
            const int row = GridRowOf(*sepet, QStringLiteral("STOKNO"), stokno);
            return row < 0
                       ? -1.0
                       : sepet->Model()
                             .data(sepet->Model().index(row, sepet->ColumnOfField(QStringLiteral("MIKTAR"))),
                                   DataGridModel::ValueRole)
                             .toDouble();
        };
        QTRY_VERIFY_WITH_TIMEOUT(Caption(w, "ssepet").endsWith(QStringLiteral("=Sepet")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(miktar(), 3.0, 30000);
        adet = 5;
        ClickTab(w, "sstoklistesi");
        DoubleClickRow(*stok, 0, QStringLiteral("ADI"));
        QTRY_COMPARE(dialogs.names.count(QStringLiteral("stokayarinti")), 2);
        ClickTab(w, "ssepet");
        QTRY_COMPARE_WITH_TIMEOUT(miktar(), 5.0, 30000);

        // Select every line and send.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("SepetSekmesi"))
                              ->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(messages.boxes.contains(QStringLiteral("Siparişiniz Gönderildi !")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(sepet->RowCount() == 0 || Caption(w, "ssepet") == QStringLiteral("0=Sepet"),
                                 30000);

        // The order is the newest of the previous orders; its detail opens.
        ClickTab(w, "sonceki");
        DataGrid* onceki = w.findChild<DataGrid*>(QStringLiteral("cxGrid3"));
        QTRY_VERIFY_WITH_TIMEOUT(onceki->RowCount() > 0, 30000);
        // The two note columns stay readable whatever best fit made of them.
        QTRY_COMPARE(onceki->ColumnWidth(onceki->ColumnOfField(QStringLiteral("VERENINNOTU"))), 200);
        QCOMPARE(onceki->ColumnWidth(onceki->ColumnOfField(QStringLiteral("ALANNOTU"))), 200);
        int yeni = -1;
        int enBuyuk = 0;
        for (int row = 0; row < onceki->RowCount(); ++row) {
            const int idno =
                onceki->Model()
                    .data(onceki->Model().index(row, onceki->ColumnOfField(QStringLiteral("IDNO"))),
                          DataGridModel::ValueRole)
                    .toInt();
            if (idno > enBuyuk) {
                enBuyuk = idno;
                yeni = row;
            }
        }
        QVERIFY(yeni >= 0);
        // The note typed in the confirmation is the order's note as the server stored it.
        QCOMPARE(onceki->Model()
                     .data(onceki->Model().index(yeni, onceki->ColumnOfField(QStringLiteral("VERENINNOTU"))),
                           DataGridModel::ValueRole)
                     .toString(),
                 kNot);
        DoubleClickRow(*onceki, yeni, QStringLiteral("IDNO"));
        QTRY_VERIFY(dialogs.names.contains(QStringLiteral("ayrinti_siparis")));
        QVERIFY(!siparisToplami.isEmpty());
        QVERIFY2(siparisToplami != QStringLiteral("00,00"), qPrintable(siparisToplami));
        QCOMPARE(kaydedilenMiktar, 5.0); // the changed quantity, not the first one
        QCOMPARE(messages.boxes, QStringList{QStringLiteral("Siparişiniz Gönderildi !")});
    }
};

QTEST_MAIN(TestOrderE2E)
#include "tst_order_e2e.moc"

// End to end: the manager signs in to the demo server, picks a customer by
// searching, searches the stock and puts an item into that customer's cart,
// then switches to another customer with "Başka Cari Seç"; from then on every
// call the server sees carries the new customer.
#include "TestServer.h"
#include "app/TForm1.h"
#include "catalogue/Catalogue.h"
#include "client/catalogue/CatalogueFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Deployment.h"
#include "kit/DataGrid.h"
#include "ordering/Tstokayarinti.h"
#include "sales/Tseccari.h"
#include "signin/Tgirisform.h"
#include "support/ScopedDeployment.h"
#include <QAbstractButton>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {

// Returns the tab text of the page whose object name is `sheet`. If no page has that name, indexOf
// gives -1 and tabText gives an empty string. The tests read the caption as a count, an equals
// sign and a title, as in "0=Stok Listesi".
QString Caption(TForm1& w, const char* sheet) {
    QTabWidget* tabs = w.pageControl();
    return tabs->tabText(tabs->indexOf(tabs->findChild<QWidget*>(QLatin1String(sheet))));
}

// The logged calls, each as method and parameters.
QList<QPair<QString, QJsonArray>> Calls(const QString& log) {
    // The whole log is read again on every call, so each result holds every request made so far. A
    // log that cannot be opened yields an empty list.
    QFile f(log);
    QList<QPair<QString, QJsonArray>> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Splitting on '\n' leaves an empty last piece after the final newline. That piece, and any
    // line that is not a JSON object, parses to an empty object and is skipped.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (const QJsonObject o = QJsonDocument::fromJson(line).object(); !o.isEmpty())
            out << qMakePair(o.value("method").toString(), o.value("params").toArray());
    return out;
}

// Every account number a call carries: login records' FCARINO and the
// integer parameters the catalogue names after the account.
QList<int> Accounts(const QString& method, const QJsonArray& params) {
    // Each account number is added in the order its parameter appears, so one call can add
    // several, and an unknown method adds none.
    QList<int> out;
    // A method the catalogue does not know has a null spec and is walked over an empty list, so
    // its call counts as carrying no account.
    const MethodSpec* spec = FindMethod(method);
    int input = 0;
    for (const ParamSpec& p : spec ? spec->params : std::vector<ParamSpec>{}) {
        // The log's "params" array holds only the input parameters, in order. Out parameters are
        // skipped without advancing `input`. With (out, LoginRecord, Integer CARINO), params[0] is
        // the record and params[1] is the number.
        if (p.out)
            continue;
        const QJsonValue v = params.at(input++);
        const QString name = QString::fromLatin1(p.name).toLower();
        if (p.type == ParamType::LoginRecord) {
            const QJsonObject record = v.toObject();
            // The record's fields may sit under "fields" or directly on the record. A missing
            // FCARINO reads as -1, which later fails the equality check against the expected
            // account.
            const QJsonObject fields = record.value("fields").toObject();
            out << (fields.isEmpty() ? record : fields).value("FCARINO").toInt(-1);
        } else if (p.type == ParamType::Integer && (name.contains("carino") || name == "cario")) {
            out << v.toInt(-1);
        }
    }
    return out;
}
} // namespace

class TestStaffE2E final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void chooseOrderAndSwitch() {
        TestServer server;
        const QString log = config_.filePath(QStringLiteral("requests.log"));
        // There is no demo-workstation option here, so the signing-in account comes from the
        // "demo-mudur" serial.
        QVERIFY(server.start({QStringLiteral("--log-requests"), log}));
        const ScopedDeployment deployment(server.host(), server.port());
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("demo-mudur"));
        RecordingMessages messages;
        ExitRecorder exit;
        DialogScript dialogs;
        QString customer = QStringLiteral("çağdaş");
        // Set after each press of Sec in the customer selection. The second selection overwrites
        // the first, so it ends up marking where the calls made under the new customer begin.
        qsizetype switchedAt = -1;
        dialogs.runner = [&](QDialog& d) {
            d.show();
            if (auto* giris = qobject_cast<Tgirisform*>(&d)) {
                return SignInAs(*giris, QStringLiteral("mudur"));
            }
            if (auto* secim = qobject_cast<Tseccari*>(&d)) {
                // The counts are there before the window shows.
                if (secim->alinditus->text().isEmpty())
                    return int(QDialog::Rejected);
                Type(secim->NEdit1, customer);
                QTest::keyClick(secim->NEdit1, Qt::Key_Return);
                // The search must narrow the list to exactly one customer; otherwise the choice
                // would be ambiguous and the window is rejected.
                if (secim->cxGrid1->RowCount() != 1)
                    return int(QDialog::Rejected);
                const int result = PressAndWait(d, secim->findChild<QPushButton*>(QStringLiteral("Sec")));
                // The log is counted only once PressAndWait has returned, so the selection's own
                // calls fall before the mark.
                switchedAt = Calls(log).size();
                return result;
            }
            if (auto* ayrinti = qobject_cast<Tstokayarinti*>(&d)) {
                ayrinti->adet->setFocus();
                ayrinti->adet->selectAll();
                Type(ayrinti->adet, QStringLiteral("2"));
                QTest::keyClick(ayrinti->adet, Qt::Key_Return);
                return d.result();
            }
            return int(QDialog::Rejected);
        };
        TForm1 w;
        QVERIFY2(w.FormCreate(), qPrintable(messages.boxes.join(QChar('|'))));
        w.resize(1350, 652);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(exit.count.load(), 0);
        // The first search, "çağdaş", chooses account 3 with this code.
        QCOMPARE(w.sbilgi().CARINO(), 3);
        QCOMPARE(w.sbilgi().carikod(), QStringLiteral("120.01.003"));
        QTRY_COMPARE(w.findChild<QLabel*>(QStringLiteral("cariadilbl"))->text(),
                     QStringLiteral("ÇAĞDAŞ OTO YEDEK PARÇA"));

        // Stock for this customer, into his cart.
        const auto searchStock = [&] {
            w.araedit()->clear();
            Type(w.araedit(), QStringLiteral("filtre"));
            QTest::keyClick(w.araedit(), Qt::Key_Return);
            // Waits until the caption shows a count other than 0, so the grid holds results before
            // row 0 is double-clicked.
            QTRY_VERIFY_WITH_TIMEOUT(Caption(w, "sstoklistesi").contains(QStringLiteral("=Stok Listesi")) &&
                                         !Caption(w, "sstoklistesi").startsWith(QStringLiteral("0=")),
                                     30000);
        };
        searchStock();
        DataGrid* stok = w.findChild<DataGrid*>(QStringLiteral("cxGrid1"));
        QVERIFY(stok->RowCount() > 0);
        DoubleClickRow(*stok, 0, QStringLiteral("ADI"));
        QTRY_VERIFY(dialogs.names.contains(QStringLiteral("stokayarinti")));
        // The adding call must reach the server with account 3, not just open the quantity window.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto& [method, params] : Calls(log))
                    if (method == QLatin1String("SepetEkle2") && Accounts(method, params).contains(3))
                        return true;
                return false;
            }(),
            30000);
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));

        // Another customer.
        customer = QStringLiteral("marmara");
        // `customer` was changed just before, so the second selection window types "marmara".
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("musteritus")), Qt::LeftButton);
        QCOMPARE(dialogs.names.count(QStringLiteral("seccari")), 2);
        QCOMPARE(w.sbilgi().CARINO(), 5);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("cariadilbl"))->text(),
                 QStringLiteral("MARMARA OTO ELEKTRİK"));
        // The switch empties the stock list: the caption count returns to 0, the grid has no rows,
        // and focus goes back to the search box.
        QCOMPARE(Caption(w, "sstoklistesi"), QStringLiteral("0=Stok Listesi"));
        QCOMPARE(stok->RowCount(), 0);
        QCOMPARE(w.focusWidget(), w.araedit());
        searchStock();
        DoubleClickRow(*stok, 0, QStringLiteral("ADI"));
        QTRY_COMPARE(dialogs.names.count(QStringLiteral("stokayarinti")), 2);
        // Waits until the newest logged call is SepetVer2, so the add and the cart read after it
        // are in the log before it is scanned.
        QTRY_VERIFY_WITH_TIMEOUT(Calls(log).last().first == QLatin1String("SepetVer2"), 30000);

        // Every call after the switch: the new account, and nothing else.
        QVERIFY(switchedAt > 0);
        const auto calls = Calls(log);
        QStringList after;
        // Only calls from the mark onward are checked. Every account number found in them must be
        // 5.
        for (qsizetype i = switchedAt; i < calls.size(); ++i) {
            const auto& [method, params] = calls[i];
            after << method;
            for (int account : Accounts(method, params))
                QVERIFY2(account == 5, qPrintable(method + ": " + QString::number(account)));
        }
        // Each of the three methods must appear after the switch, so the account check above has
        // actually inspected searching, adding and reading the cart.
        for (const char* m : {"SepetVer2", "StokAraGetir", "SepetEkle2"})
            QVERIFY2(after.contains(QLatin1String(m)), qPrintable(after.join(' ')));
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
    }
};

QTEST_MAIN(TestStaffE2E)
#include "tst_staff_e2e.moc"

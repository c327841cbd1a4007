// The customer selection against the real server (searching, listing by
// button, counts, choosing, reports) and against a scripted one for the
// answers the demo data never gives (zero counts, bad customer numbers,
// broken report streams); and the date dialog.
#include "TestServer.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/FaultServer.h"
#include "client/remote/RecordingMessages.h"
#include "common/Folders.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include "sales/Tseccari.h"
#include "sales/Ttarihsec.h"
#include "support/PersonDrives.h"
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;
using Mode = FaultServer::Mode;

namespace {
// One key event per character: keyClicks cannot send Turkish letters.

void Connect(RemoteConnection& c, int port) {
    c.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c.SetParam(QStringLiteral("Port"), QString::number(port));
    // The read timeout bounds how long a stuck call can hold up a test.
    c.SetParam(QStringLiteral("ReadTimeout"), QStringLiteral("5000"));
    // Every call but the sign-in needs a session: these tests act as the manager.
    c.SetCredentials(QStringLiteral("DEMO-MUDUR"), QStringLiteral("MUDUR"), QStringLiteral("1234"));
}

// Reads the text of a label found by object name inside the Cari Bilgileri group.
QString Label(const Tseccari& w, const char* name) {
    return w.cariBilgileri->findChild<QLabel*>(QLatin1String(name))->text();
}

// Finds a popup action by object name, so items can be triggered without opening the menu.
QAction* Item(const Tseccari& w, const char* name) {
    return w.popup->findChild<QAction*>(QLatin1String(name));
}

// A CariAra answer with the given customers (CARINO, CARIKOD, CARIADI).
QByteArray Customers(const QList<std::tuple<QJsonValue, QString, QString>>& rows) {
    // SATICISI is the same on every row. CARINO is taken as a JSON value so tests can send 0, a
    // negative number or null.
    QJsonArray out;
    for (const auto& [no, kod, adi] : rows)
        out.append(QJsonArray{no, kod, adi, QStringLiteral("ALİ VELİ")});
    // A list of column names and types plus the row arrays, written compactly; the client reads
    // this form when the connection's TableEncoding is json.
    const QJsonObject table{{"columns", QJsonArray{QJsonObject{{"name", "CARINO"}, {"type", "int"}},
                                                   QJsonObject{{"name", "CARIKOD"}, {"type", "text"}},
                                                   QJsonObject{{"name", "CARIADI"}, {"type", "text"}},
                                                   QJsonObject{{"name", "SATICISI"}, {"type", "text"}}}},
                            {"rows", out}};
    return QJsonDocument(table).toJson(QJsonDocument::Compact);
}

// Wraps a result in the same envelope the real server uses: a 200 JSON reply with "result" and an
// empty "out".
QByteArray Json(const QByteArray& result) {
    return FaultServer::Http(200, "application/json", "{\"result\":" + result + ",\"out\":{}}");
}
} // namespace

class TestSeccari final : public QObject {
    Q_OBJECT
    TestServer server_;
    // A temporary documents folder that receives both the server's request log and the report
    // files.
    QTemporaryDir docs_;
    QString log_;

    // The login record the server gives a demo workstation.
    TSonucBilgisi Login(const char* workstation) {
        // Uses a connection of its own, so the window under test never sees these calls; the
        // server's record is copied into a fresh TSonucBilgisi.
        RemoteConnection c;
        Connect(c, server_.port());
        c.Open();
        TServerMethods1Client proxy(c);
        TSonucBilgisi b;
        b.Kopyala(*proxy.BuyukGetir(QLatin1String(workstation)));
        return b;
    }
    // Rows of a customer list asked for directly.
    int ServerRows(const TSonucBilgisi& b, int kind, const QString& text = {}) {
        RemoteConnection c;
        Connect(c, server_.port());
        c.Open();
        TServerMethods1Client proxy(c);
        auto copy = std::make_unique<TSonucBilgisi>();
        copy->Kopyala(b);
        // Kind 0 searches with the text; kinds 1 to 7 ask for the list behind the matching button.
        // A copy of the record is moved into the call, so b stays as it was.
        TableReader* r =
            kind == 0 ? proxy.CariAra(std::move(copy), text) : proxy.CariSepetVer(std::move(copy), kind);
        return r->table().rowCount();
    }
    // Parameters of the logged calls of `method`, oldest first.
    QList<QJsonArray> Logged(const QString& method) {
        // A missing log yields an empty list. Each line holds one JSON object, and a line that is
        // not JSON becomes an empty object that matches no method.
        QFile f(log_);
        QList<QJsonArray> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            // A connection's first call has no session yet: it is refused
            // (401), signs in and is sent again. Only answered calls count.
            if (o.value("method").toString() == method && o.value("status").toInt() != 401)
                out << o.value("params").toArray();
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        // The server is told to write its log inside docs_, and reports are saved to the same
        // folder.
        log_ = docs_.filePath(QStringLiteral("requests.log"));
        QVERIFY(server_.start({QStringLiteral("--log-requests"), log_}));
        SetDocumentsFolder(docs_.path());
    }
    // Resets the documents folder setting before the temporary directory is deleted.
    void cleanupTestCase() { SetDocumentsFolder({}); }

    void searchText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fixed"); // AramaMetniDuzelt
        QTest::addColumn<QString>("sent");  // typed into the upper-case box
        QTest::newRow("blanks around") << "  çağdaş \t"
                                       << "çağdaş"
                                       << "ÇAĞDAŞ";
        QTest::newRow("every dotless i") << "ıspanak ılık ı"
                                         << "ispanak ilik i"
                                         << "ISPANAK ILIK I";
        QTest::newRow("blanks inside stay") << " OTO  YEDEK "
                                            << "OTO  YEDEK"
                                            << "OTO  YEDEK";
        QTest::newRow("dotted capital stays") << "İZMİR"
                                              << "İZMİR"
                                              << "İZMİR";
        // A text of only blanks trims to empty, and the server receives an empty search.
        QTest::newRow("only blanks: everything") << "   "
                                                 << ""
                                                 << "";
    }
    void searchText() {
        QFETCH(QString, typed);
        QFETCH(QString, fixed);
        QFETCH(QString, sent);
        QCOMPARE(AramaMetniDuzelt(typed), fixed);
        // And what the server is really asked.
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        Tseccari w(bag, b);
        w.NEdit1->setText(typed);
        w.show();
        // The log is shared by every test, so only the calls after this count are compared.
        const qsizetype before = Logged(QStringLiteral("CariAra")).size();
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        // The server writes its log line once it has answered.
        QTRY_COMPARE(Logged(QStringLiteral("CariAra")).size(), before + 1);
        QCOMPARE(Logged(QStringLiteral("CariAra")).last().at(1).toString(), sent);
    }

    // Typing and Enter: the rows the server finds, best fitted, the first
    // focused and shown under "Cari Bilgileri"; no result hides the group.
    void search() {
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        Tseccari w(bag, b);
        w.show();
        // The window fills the screen's available area less 50 pixels on every side.
        QCOMPARE(w.geometry(), w.screen()->availableGeometry().adjusted(50, 50, -50, -50));
        QCOMPARE(w.cxGrid1->RowCount(), 0); // nothing before a search
        QVERIFY(!w.cariBilgileri->isVisible());
        QCOMPARE(w.focusWidget(), w.NEdit1);

        // Typed in lower case; the box shows it upper-cased.
        Type(w.NEdit1, QStringLiteral("çağdaş"));
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        QCOMPARE(w.NEdit1->text(), QStringLiteral("ÇAĞDAŞ"));
        QCOMPARE(w.cxGrid1->RowCount(), 1);
        QCOMPARE(w.cxGrid1->FocusedRow(), 0);
        QVERIFY(w.cariBilgileri->isVisible());
        QCOMPARE(Label(w, "CARIKOD"), QStringLiteral("120.01.003"));
        QCOMPARE(Label(w, "CARIADI"), QStringLiteral("ÇAĞDAŞ OTO YEDEK PARÇA"));
        QCOMPARE(Label(w, "ADRES1"), QStringLiteral("KÜÇÜK SANAYİ SİT. 4. SOK. NO:8\n\nBORNOVA/İZMİR"));
        QCOMPARE(Label(w, "YETKILI"), QStringLiteral("AYŞE ÇAĞDAŞ"));
        // The balance label must start with a number that has two decimals, followed by a space.
        QVERIFY(
            Label(w, "TLBAKIYE").contains(QRegularExpression(QStringLiteral("^-?[0-9.,]+[.,][0-9]{2} "))));
        // The footer of column 0 counts the rows.
        QCOMPARE(w.cxGrid1->SummaryText(0), QStringLiteral("1"));
        QCOMPARE(w.focusWidget(), w.NEdit1);
        QCOMPARE(w.NEdit1->selectedText(), QStringLiteral("ÇAĞDAŞ"));

        // Field names as headers; the hidden columns stay in the chooser.
        const int carino = w.cxGrid1->ColumnOfField(QStringLiteral("CARINO"));
        QVERIFY(!w.cxGrid1->Column(carino).visible);
        QVERIFY(w.cxGrid1->ChooserColumns().contains(carino));
        QCOMPARE(w.cxGrid1->Column(w.cxGrid1->ColumnOfField(QStringLiteral("CARIADI"))).HeaderText(),
                 QStringLiteral("CARIADI"));

        // A second customer by searching across the list, then nothing found.
        w.NEdit1->setText(QStringLiteral("NOSUCHCUSTOMER"));
        QTest::keyClick(w.NEdit1, Qt::Key_Enter);
        QCOMPARE(w.cxGrid1->RowCount(), 0);
        QVERIFY(!w.cariBilgileri->isVisible());
        // Focus moves to the grid first, so the check below shows that sBitBtn2 brings it back to
        // the box.
        w.cxGrid1->View()->setFocus();
        w.sBitBtn2->click(); // clears the box: every customer in scope
        QCOMPARE(w.NEdit1->text(), QString());
        // An empty search lists every customer the signed-in account may see; the count is
        // compared with the server's own answer.
        QCOMPARE(w.cxGrid1->RowCount(), ServerRows(b, 0));
        QVERIFY(w.cxGrid1->RowCount() > 30);
        QVERIFY(w.cariBilgileri->isVisible());
        QCOMPARE(w.focusWidget(), w.NEdit1);
        QVERIFY(!w.isHidden()); // Enter and the buttons never close it
    }

    void buttons_data() {
        QTest::addColumn<int>("kind");
        // Kind 1 is the cart button; kinds 2 to 7 follow the order of tuslar below.
        QTest::newRow("cart") << 1;
        for (int k = 2; k <= 7; ++k)
            QTest::addRow("stage %d", k) << k;
    }
    // Each button lists its kind; only the cart button goes back to the box.
    void buttons() {
        QFETCH(int, kind);
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        Tseccari w(bag, b);
        w.show();
        QPushButton* tuslar[] = {w.sepettus,          w.alinditus,     w.onaylanditus, w.goruldutus,
                                 w.parcalihazirlandi, w.hazirlanditus, w.sevktus};
        w.cxGrid1->View()->setFocus();
        tuslar[kind - 1]->click();
        // The server logs after it answers, so the check polls until the newest CariSepetVer call
        // carries this kind as parameter 1.
        QTRY_VERIFY(!Logged(QStringLiteral("CariSepetVer")).isEmpty() &&
                    Logged(QStringLiteral("CariSepetVer")).last().at(1).toInt() == kind);
        QCOMPARE(w.cxGrid1->RowCount(), ServerRows(b, kind));
        // The information group shows only when the list has rows.
        QCOMPARE(w.cariBilgileri->isVisible(), w.cxGrid1->RowCount() > 0);
        QCOMPARE(w.focusWidget() == w.NEdit1, kind == 1);
        // 155 x 60 where the screen has room for all eight; here it has not,
        // and the row still fits the window.
        QCOMPARE(tuslar[kind - 1]->height(), 60);
        QVERIFY(tuslar[kind - 1]->width() < 155);
        QVERIFY(w.sevktus->mapTo(&w, QPoint(w.sevktus->width(), 0)).x() <= w.width());
    }

    // The counts as the server gives them; the representative sees fewer.
    void counts_data() {
        QTest::addColumn<QString>("workstation");
        QTest::newRow("manager") << "DEMO-MUDUR";
        QTest::newRow("representative") << "DEMO-TEMSILCI";
    }
    void counts() {
        QFETCH(QString, workstation);
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login(workstation.toLatin1().constData());
        Tseccari w(bag, b);
        w.SepetSayisiYaz();
        w.TusSonuclari();
        const int carts = ServerRows(b, 1);
        // The cart button shows the number of carts, or nothing when there are none.
        QCOMPARE(w.sepettus->text(), carts > 0 ? QString::number(carts) : QString());
        const QList<QPushButton*> stages{w.alinditus,         w.onaylanditus,  w.goruldutus,
                                         w.parcalihazirlandi, w.hazirlanditus, w.sevktus};
        for (QPushButton* t : stages)
            QVERIFY2(!t->text().isEmpty(), qPrintable(t->objectName()));
        // Consistent with the lists: at most one customer per order.
        QVERIFY(w.alinditus->text().toInt() >= ServerRows(b, 2));
        QCOMPARE(w.cxGrid1->RowCount(), 0); // counting lists nothing
    }

    // Answers the demo never gives: no cart, negative counts, zero stages.
    void countCaptions_data() {
        QTest::addColumn<QByteArray>("sepet");
        QTest::addColumn<QString>("caption");
        // Zero and negative cart counts clear the caption; a positive count is shown as it is.
        QTest::newRow("none") << QByteArray("0") << "";
        QTest::newRow("below zero") << QByteArray("-2") << "";
        QTest::newRow("one") << QByteArray("1") << "1";
    }
    void countCaptions() {
        QFETCH(QByteArray, sepet);
        QFETCH(QString, caption);
        FaultServer fake;
        // The stage fields feed the six buttons checked below. FHazirlandi's 12 lands on
        // hazirlanditus, and every zero stage still reads "0", unlike the cart.
        fake.on(QStringLiteral("/SepetSayisi"), {Mode::Answer, Json(sepet)});
        fake.on(QStringLiteral("/TusSonuclariVer"),
                {Mode::Answer, Json("{\"type\":\"baglantiu.TTusSonuclari\",\"fields\":{\"FAlindi\":0,"
                                    "\"FOnaylandi\":0,\"FParcaliHazirlandi\":0,\"FSevkEdildi\":0,"
                                    "\"FHazirlandi\":12,\"FGoruldu\":0}}")});
        RemoteConnection bag;
        Connect(bag, fake.port());
        // An empty record is enough, since the scripted server answers whatever it is sent.
        TSonucBilgisi b;
        Tseccari w(bag, b);
        // Preset so that an empty caption proves SepetSayisiYaz cleared it.
        w.sepettus->setText(QStringLiteral("x"));
        w.SepetSayisiYaz();
        w.TusSonuclari();
        QCOMPARE(w.sepettus->text(), caption);
        QCOMPARE((QStringList{w.alinditus->text(), w.onaylanditus->text(), w.goruldutus->text(),
                              w.parcalihazirlandi->text(), w.hazirlanditus->text(), w.sevktus->text()}),
                 (QStringList{"0", "0", "0", "0", "12", "0"}));
    }

    // A failed search keeps the rows and says why in the default error box.
    void failedSearchKeepsTheRows() {
        FaultServer fake;
        fake.on(QStringLiteral("/CariAra"),
                {Mode::Answer, Json(Customers({{5, QStringLiteral("K5"), QStringLiteral("BEŞ")}}))});
        RemoteConnection bag;
        Connect(bag, fake.port());
        // Needed so the client reads the JSON table built by Customers.
        bag.SetParam(QStringLiteral("TableEncoding"), QStringLiteral("json"));
        TSonucBilgisi b;
        Tseccari w(bag, b);
        w.show();
        ErrorRecorder errors;
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('|')));
        QCOMPARE(w.cxGrid1->RowCount(), 1);
        // The same search now fails with a server validation error. The test expects one error box
        // carrying the server's message, the old row kept and the connection left closed.
        fake.on(QStringLiteral("/CariAra"),
                {Mode::Answer,
                 FaultServer::Http(500, "application/json",
                                   "{\"error\":{\"class\":\"EValidation\",\"message\":\"nope\"}}")});
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY(errors.errors.first().contains(QStringLiteral("nope")));
        QCOMPARE(w.cxGrid1->RowCount(), 1);
        QVERIFY(!bag.Connected());
    }

    // Choosing: only a CARINO above 0, and only three fields change.
    void choose_data() {
        // Only a positive CARINO can be chosen, by Sec or by a double click; 0, negative and null
        // values are refused either way.
        QTest::addColumn<QJsonValue>("carino");
        QTest::addColumn<bool>("byDoubleClick");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("positive, Seç") << QJsonValue(42) << false << true;
        QTest::newRow("positive, double click") << QJsonValue(42) << true << true;
        QTest::newRow("zero") << QJsonValue(0) << false << false;
        QTest::newRow("negative") << QJsonValue(-7) << true << false;
        QTest::newRow("null") << QJsonValue() << false << false;
    }
    void choose() {
        QFETCH(QJsonValue, carino);
        QFETCH(bool, byDoubleClick);
        QFETCH(bool, chosen);
        FaultServer fake;
        fake.on(QStringLiteral("/CariAra"),
                {Mode::Answer,
                 Json(Customers({{carino, QStringLiteral("120.09.042"), QStringLiteral("ŞİMŞEK OTO")}}))});
        RemoteConnection bag;
        Connect(bag, fake.port());
        bag.SetParam(QStringLiteral("TableEncoding"), QStringLiteral("json"));
        TSonucBilgisi b;
        // Every field is filled so that the field-by-field comparison below catches any change
        // beyond the three expected.
        b.SetADI(QStringLiteral("MUDUR"));
        b.SetCARINO(3);
        b.Setcarikod(QStringLiteral("120.01.003"));
        b.SetCariAdi(QStringLiteral("ÇAĞDAŞ"));
        b.SetSaticiAdi(QStringLiteral("SELİN AKSOY"));
        b.SetSaticiNo(4);
        b.SetMusteriTipi(2);
        b.SetSirano(4);
        TSonucBilgisi before;
        before.Kopyala(b);
        Tseccari w(bag, b);
        DialogScript dialogs;
        // Any dialog the reports would open is accepted and recorded by name.
        dialogs.runner = [](QDialog&) { return int(QDialog::Accepted); };
        w.show();
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        QCOMPARE(w.cxGrid1->RowCount(), 1);
        if (byDoubleClick)
            emit w.cxGrid1->DoubleClicked();
        else
            w.findChild<QPushButton*>(QStringLiteral("Sec"))->click();
        // Choosing closes the window with Accepted; a refused choice leaves it open.
        QCOMPARE(w.result() == QDialog::Accepted, chosen);
        QCOMPARE(w.isVisible(), !chosen);
        TSonucBilgisi expected;
        expected.Kopyala(before);
        if (chosen) {
            expected.SetCARINO(42);
            expected.Setcarikod(QStringLiteral("120.09.042"));
            expected.SetCariAdi(QStringLiteral("ŞİMŞEK OTO"));
        }
        // Fields gives each member as a pointer inside a variant. Visiting it compares that member
        // in both records, and a failure is reported with the member's name.
        for (const auto& f : TSonucBilgisi::Fields())
            QVERIFY2(std::visit([&](auto m) { return b.*m == expected.*m; }, f.member), f.name);
        // A customer that cannot be chosen has no row reports either.
        if (!chosen) {
            Item(w, "CariOzetiGoster1")->trigger();
            Item(w, "CariAlisSatisTablosu1")->trigger();
            QCOMPARE(dialogs.names, QStringList());
        }
    }

    // "Vazgeç" ends the program; the close box and Esc only cancel.
    void waysOut() {
        // Escape leaves the window open and Vazgec calls the exit hook once. A second window,
        // closed by the close box after a search, returns Rejected, does not exit and keeps the
        // record's CARINO.
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        const int carino = b.CARINO();
        ExitRecorder exit;
        {
            Tseccari w(bag, b);
            w.show();
            QTest::keyClick(w.NEdit1, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            w.findChild<QPushButton*>(QStringLiteral("Vazgec"))->click();
            QCOMPARE(exit.count.load(), 1);
        }
        Tseccari w(bag, b);
        w.show();
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        w.close();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(exit.count.load(), 1);
        QCOMPARE(b.CARINO(), carino);
    }

    // The three reports from the real server: the file, its name and what
    // the server was asked.
    void reports_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("search"); // else on an empty grid
        QTest::addColumn<bool>("secondShown");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QJsonArray>("args"); // raporno, bolum, idno, carino, saticiadi
        // File numbers are report plus account, as reportFileNames checks: 6 + 3 = 9 for the
        // focused ÇAĞDAŞ, 7 + 5 = 12 for the record's account 5, and 6 + 0 = 6 for all.
        QTest::newRow("summary of the focused customer")
            << "CariOzetiGoster1" << true << false << "rapor9.pdf"
            << QJsonArray{6, 6, 4, 3, QStringLiteral("ELİF KAYA")};
        QTest::newRow("purchases and sales of the signed-in account")
            << "CariAlisSatisTablosu1" << true << true << "rapor12.pdf"
            << QJsonArray{7, 7, 4, 5, QStringLiteral("ELİF KAYA")};
        // With no customer listed, the report sends account 0 and "." as the salesperson name.
        QTest::newRow("receivables of all, empty grid")
            << "CariTopluAlacakVadeleri1" << false << false << "rapor6.pdf"
            << QJsonArray{6, 6, 4, 0, QStringLiteral(".")};
    }
    void reports() {
        QFETCH(QString, item);
        QFETCH(bool, search);
        QFETCH(bool, secondShown);
        QFETCH(QString, file);
        QFETCH(QJsonArray, args);
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        // This number differs from the focused customer's 3, so each row shows which of the two
        // its report sends.
        b.SetCARINO(5); // a customer chosen earlier
        RecordingShell shell;
        DialogScript dialogs;
        bool secondVisible = false;
        // Records whether the second date is shown, sets both dates and accepts.
        dialogs.runner = [&](QDialog& d) {
            auto& t = static_cast<Ttarihsec&>(d);
            secondVisible = !t.DateTimePicker2->isHidden();
            t.DateTimePicker1->setDate(QDate(2026, 1, 2));
            t.DateTimePicker2->setDate(QDate(2026, 3, 4));
            return int(QDialog::Accepted);
        };
        const QString path = docs_.filePath(file);
        // Removed first, so any file found afterwards must come from this report.
        QFile::remove(path);
        const qsizetype before = Logged(QStringLiteral("RaporGetir")).size();
        Tseccari w(bag, b);
        w.show();
        if (search) {
            w.NEdit1->setText(QStringLiteral("ÇAĞDAŞ"));
            QTest::keyClick(w.NEdit1, Qt::Key_Return);
        }
        Item(w, item.toLatin1().constData())->trigger();
        QCOMPARE(dialogs.names, QStringList{"tarihsec"});
        QCOMPARE(secondVisible, secondShown);
        QCOMPARE(shell.opened, QStringList{path});
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        QTRY_COMPARE(Logged(QStringLiteral("RaporGetir")).size(), before + 1);
        const QJsonArray sent = Logged(QStringLiteral("RaporGetir")).last();
        for (int i = 0; i < args.size(); ++i)
            QCOMPARE(sent.at(i), args.at(i));
        // The test fixes the day number of 2 January 2026 at 46024; parameters 5 and 6 carry the
        // two dates in this form.
        const double jan2 = GunSayisi(QDate(2026, 1, 2));
        QCOMPARE(jan2, 46024.0);
        QCOMPARE(sent.at(5).toDouble(), jan2);
        // When only one date is shown, the second parameter repeats the first.
        QCOMPARE(sent.at(6).toDouble(), secondShown ? GunSayisi(QDate(2026, 3, 4)) : jan2);
    }

    // The date dialog cancelled: no report.
    void reportCancelled() {
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        RecordingShell shell;
        DialogScript dialogs; // answers Rejected
        Tseccari w(bag, b);
        const qsizetype before = Logged(QStringLiteral("RaporGetir")).size();
        // The default script rejects the date dialog, so no report is asked for and nothing is
        // opened.
        Item(w, "CariTopluAlacakVadeleri1")->trigger();
        QCOMPARE(dialogs.names, QStringList{"tarihsec"});
        QCOMPARE(Logged(QStringLiteral("RaporGetir")).size(), before);
        QCOMPARE(shell.opened, QStringList());
    }

    // An old file of the same name is replaced, or removed when the new one
    // does not arrive whole; failures say nothing.
    void reportFile_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("saved"); // empty: no file, nothing opened
        // The body is 9 bytes of "%PDF-1.4 " plus 3000, 3009 in all, which the whole row announces
        // exactly.
        const QByteArray pdf = "%PDF-1.4 " + QByteArray(3000, 'r');
        QTest::newRow("whole") << FaultServer::Http(200, "application/octet-stream", pdf,
                                                    "X-Out-size: 3009\r\n")
                               << pdf;
        QTest::newRow("size zero") << FaultServer::Http(200, "application/octet-stream", "",
                                                        "X-Out-size: 0\r\n")
                                   << QByteArray();
        // 4000 bytes are announced but 3009 sent, so the short file is not kept.
        QTest::newRow("shorter than announced")
            << FaultServer::Http(200, "application/octet-stream", pdf, "X-Out-size: 4000\r\n")
            << QByteArray();
        QTest::newRow("server error")
            << FaultServer::Http(500, "application/json",
                                 "{\"error\":{\"class\":\"EValidation\",\"message\":\"x\"}}")
            << QByteArray();
    }
    void reportFile() {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, saved);
        FaultServer fake;
        fake.on(QStringLiteral("/RaporGetir"), {Mode::Answer, answer});
        RemoteConnection bag;
        Connect(bag, fake.port());
        TSonucBilgisi b;
        RecordingShell shell;
        RecordingMessages boxes;
        ErrorRecorder errors;
        // 131 is 6 + 125, the report and account passed to RaporGoster below.
        const QString path = docs_.filePath(QStringLiteral("rapor131.pdf"));
        {
            // An old file under the same name shows whether each answer replaces it or removes it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        Tseccari w(bag, b);
        w.RaporGoster(6, 125, QStringLiteral("X"), QDate(2026, 1, 1), QDate(2026, 1, 1));
        QCOMPARE(QFile::exists(path), !saved.isEmpty());
        QCOMPARE(shell.opened, saved.isEmpty() ? QStringList() : QStringList{path});
        if (!saved.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), saved);
        }
        // No row may show a box, a plain message or an error box.
        QCOMPARE(boxes.boxes + boxes.plain + errors.errors, QStringList());
        QVERIFY(!bag.Connected());
    }

    void reportFileNames_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("name");
        // The name's number is report plus account: 6 + 125 = 131, 6 + 0 = 6 and 7 + 3 = 10.
        QTest::newRow("the sum") << 6 << 125 << "/docs/rapor131.pdf";
        QTest::newRow("all accounts") << 6 << 0 << "/docs/rapor6.pdf";
        QTest::newRow("report 7") << 7 << 3 << "/docs/rapor10.pdf";
    }
    void reportFileNames() {
        QFETCH(int, report);
        QFETCH(int, account);
        QFETCH(QString, name);
        QCOMPARE(RaporDosyasi(QStringLiteral("/docs"), report, account), name);
    }

    // "Bakiyelerini Göster": the backorder window gets a copy with the
    // focused customer; the own record stays as it was.
    void backorders() {
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b = Login("DEMO-MUDUR");
        b.SetCARINO(5);
        TSonucBilgisi given;
        int calls = 0;
        // The callback receives the copy; calls counts the times it runs and given keeps what it
        // received.
        Tseccari w(bag, b, [&](const TSonucBilgisi& kopya) {
            ++calls;
            given.Kopyala(kopya);
        });
        w.show();
        Item(w, "BakiyeleriniGoster1")->trigger(); // no row: nothing
        QCOMPARE(calls, 0);
        w.NEdit1->setText(QStringLiteral("ÇAĞDAŞ"));
        QTest::keyClick(w.NEdit1, Qt::Key_Return);
        Item(w, "BakiyeleriniGoster1")->trigger();
        QCOMPARE(calls, 1);
        // The copy carries the focused customer 3 with the signed-in name and user type, while b
        // keeps its 5.
        QCOMPARE(given.CARINO(), 3);
        QCOMPARE(given.ADI(), b.ADI());
        QCOMPARE(given.MusteriTipi(), 2);
        QCOMPARE(b.CARINO(), 5);
    }

    void popupOrder() {
        RemoteConnection bag;
        Connect(bag, server_.port());
        TSonucBilgisi b;
        Tseccari w(bag, b);
        QStringList items;
        // Separators are written as "-", so items and separators are compared in one ordered list.
        for (const QAction* a : w.popup->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"Cari Özeti Göster", "-", "Bakiyelerini Göster", "-",
                                     "Cari Alış Satış Tablosu (Satıcılı)", "Cari Toplu Alacak Vadeleri"}));
        QCOMPARE(w.windowTitle(), QStringLiteral("Cari Seçimi"));
        QCOMPARE(w.sepettus->toolTip(), QStringLiteral("Sipariş sepetinde\nstok olan carileri listeler."));
    }

    void dateDialog() {
        const QDateTime now(QDate(2026, 5, 17), QTime(14, 30));
        // Both dates start at the date of the given moment.
        Ttarihsec t(nullptr, now);
        QCOMPARE(t.windowTitle(), QStringLiteral("Tarih Seç"));
        QCOMPARE(t.Tarih1(), now.date());
        QCOMPARE(t.Tarih2(), now.date());
        t.show();
        QVERIFY(t.DateTimePicker2->isVisible());
        // TekTarih hides the second picker and its label, leaving Label1 as "Tarih 1:".
        t.TekTarih();
        QVERIFY(!t.DateTimePicker2->isVisible());
        QVERIFY(!t.findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Tarih 1:"));
        // Button1 accepts; a second dialog closed by the close box rejects.
        t.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(t.result(), int(QDialog::Accepted));
        Ttarihsec closed(nullptr, now);
        closed.show();
        closed.close();
        QCOMPARE(closed.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestSeccari)
#include "tst_seccari.moc"

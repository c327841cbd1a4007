// The main window frame: its controls, the user-type table, the exit
// question, the vendor site, tab handlers and the start-up sequence.
#include "app/TForm1.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Async.h"
#include "common/BusyIndicator.h"
#include "common/Deployment.h"
#include "support/ScopedDeployment.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <stdexcept>

using namespace nervalo;
using namespace nervalo::testing;

Q_DECLARE_METATYPE(nervalo::UserElement)
Q_DECLARE_METATYPE(nervalo::Visibility)

namespace {
// The tab captions in display order.
QStringList TabCaptions(const QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Menu items by name, a separator as "-"; hidden items in brackets.
QStringList Items(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-")
                : a->isVisible() ? a->objectName()
                                 : '[' + a->objectName() + ']');
    return out;
}

// Runs FormCreate with the login window answered by `answer`, which may set
// the login record the sign-in would have filled.
struct SignedIn {
    // The runner answers every dialog FormCreate runs. Before returning the answer it lets fill
    // write into the window's login record, standing in for what the login form would have filled.
    // created keeps FormCreate's result.
    explicit SignedIn(TForm1& w, int answer, std::function<void(TSonucBilgisi&)> fill = {}) {
        dialogs.runner = [&w, answer, fill](QDialog&) {
            if (fill)
                fill(w.sbilgi());
            return answer;
        };
        created = w.FormCreate();
    }
    DialogScript dialogs;
    bool created = false;
};
} // namespace

class TestMainWindow final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        // Loads the nervalo resources the tab icons come from. It also points XDG_CONFIG_HOME at a
        // temporary folder, so any settings the window writes stay out of the user's
        // configuration.
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void frame() {
        TForm1 w;
        // Eight tabs in a fixed order. Later tests rely on index 1 being ssepet and index 7 being
        // sTabbakiyeler.
        QCOMPARE(TabCaptions(w.pageControl()),
                 (QStringList{"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre", "Yeni Stoklar",
                              "Kampanyalı Stoklar", "Duyurular", "Bakiyeler"}));
        QStringList sheets;
        for (int i = 0; i < w.pageControl()->count(); ++i) {
            sheets << w.pageControl()->widget(i)->objectName();
            QVERIFY(!w.pageControl()->tabIcon(i).isNull());
        }
        QCOMPARE(sheets, (QStringList{"sstoklistesi", "ssepet", "sonceki", "sccariekstre", "syeniler",
                                      "skampanyali", "sTabSheetduyuru", "sTabbakiyeler"}));
        QCOMPARE(w.pageControl()->currentIndex(), 0);

        const auto menu = [&](const char* name) { return w.findChild<QMenu*>(QLatin1String(name)); };
        // R1, the Raporlar item, starts hidden in the general menu. The user type decides whether
        // it is shown.
        QCOMPARE(Items(menu("Genelmenu")),
                 (QStringList{"M1", "-", "N4", "-", "httpwwwmelcoracom1", "-", "G1", "-", "[R1]"}));
        QCOMPARE(Items(menu("popstok")), (QStringList{"S2", "-", "B1", "-", "S3", "-", "StokHareketleri1"}));
        QCOMPARE(menu("popstok")->actions().first()->text(), QStringLiteral("Sepete Ekle"));

        // Seven busy indicators in this order, all hidden until some work starts.
        const QList<BusyIndicator*> busy = w.findChildren<BusyIndicator*>();
        QStringList busyNames;
        for (BusyIndicator* b : busy) {
            busyNames << b->objectName();
            QVERIFY(b->isHidden());
        }
        QCOMPARE(busyNames, (QStringList{"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru",
                                         "gifoncekiler", "gifsepet", "gifekstre"}));
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("musteritus"))->isHidden());
        QStringList legend;
        for (QLabel* l : w.findChild<QWidget*>(QStringLiteral("Panel3"))->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                legend << l->text();
        QCOMPARE(legend, (QStringList{"Durum Açıklaması:    ", " Stok mevcut  ", " Telefon Açınız  ",
                                      " Yolda  ", " Tedarik Sürecinde ", " Özel Sipariş  ", " Yok  "}));
        // Lower-case typing in the search box comes out in upper case.
        QTest::keyClicks(w.araedit(), "abc");
        QCOMPARE(w.araedit()->text(), QStringLiteral("ABC"));
    }

    void userTypeTable_data() {
        QTest::addColumn<UserElement>("element");
        // byType holds one entry per user type, with index 0 to 5 being the type number.
        QTest::addColumn<QList<Visibility>>("byType"); // types 0 to 5
        using V = Visibility;
        const V u = V::Unchanged, s = V::Shown, h = V::Hidden;
        // Types 1 and 2 show the staff elements. Type 3 hides Raporlar and the cart's DURUM
        // column. Type 4 hides Raporlar, the campaign tab and the KAMPFIYAT and K columns. Types 0
        // and 5 change nothing.
        QTest::newRow("Başka Cari Seç") << UserElement::MusteriTus << QList<V>{u, s, s, u, u, u};
        QTest::newRow("KALAN") << UserElement::KalanColumns << QList<V>{u, s, s, u, u, u};
        QTest::newRow("sipariş columns") << UserElement::SiparisColumns << QList<V>{u, s, s, u, u, u};
        QTest::newRow("Raporlar") << UserElement::RaporlarMenu << QList<V>{u, s, s, h, h, u};
        QTest::newRow("cart DURUM") << UserElement::SepetDurumColumn << QList<V>{u, u, u, h, u, u};
        QTest::newRow("campaign tab") << UserElement::KampanyaliTab << QList<V>{u, u, u, u, h, u};
        QTest::newRow("KAMPFIYAT") << UserElement::KampFiyatColumns << QList<V>{u, u, u, u, h, u};
        QTest::newRow("K") << UserElement::KColumns << QList<V>{u, u, u, u, h, u};
    }
    void userTypeTable() {
        QFETCH(UserElement, element);
        QFETCH(QList<Visibility>, byType);
        for (int type = 0; type < byType.size(); ++type)
            QVERIFY2(UserTypeRule(type, element) == byType[type], qPrintable(QString::number(type)));
    }

    void applyUserType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("musteritus");
        QTest::addColumn<bool>("raporlar");
        QTest::addColumn<bool>("kampanyali");
        QTest::addColumn<QStringList>("columns");
        // The exact order in which types 1 and 2 are expected to call the grid callbacks. The
        // comparison below is order-sensitive.
        const QStringList staff{"cxGrid1:KALAN=1",
                                "cxkampanyali:KALAN=1",
                                "cxGrid6:KALAN=1",
                                "cxGrid2:KALAN=1",
                                "cxGrid1:ALINANSIPARIS=1",
                                "cxGrid1:VERILENSIPARIS=1",
                                "cxGrid6:ALINANSIPARIS=1",
                                "cxGrid6:VERILENSIPARIS=1",
                                "cxkampanyali:ALINANSIPARIS=1",
                                "cxkampanyali:VERILENSIPARIS=1"};
        QTest::newRow("1 staff") << 1 << true << true << true << staff;
        QTest::newRow("2 staff") << 2 << true << true << true << staff;
        QTest::newRow("3 dealer") << 3 << false << false << true << QStringList{"cxGrid2:DURUM=0"};
        QTest::newRow("4 dealer") << 4 << false << false << false
                                  << QStringList{"cxGrid1:KAMPFIYAT=0", "cxGrid6:KAMPFIYAT=0", "cxGrid1:K=0",
                                                 "cxGrid6:K=0"};
        // Type 0 and type 7, which is outside the table, leave the starting state: the button
        // hidden, R1 hidden, the campaign tab present and no column calls.
        QTest::newRow("0 changes nothing") << 0 << false << false << true << QStringList{};
        QTest::newRow("7 changes nothing") << 7 << false << false << true << QStringList{};
    }
    void applyUserType() {
        QFETCH(int, type);
        QFETCH(bool, musteritus);
        QFETCH(bool, raporlar);
        QFETCH(bool, kampanyali);
        QFETCH(QStringList, columns);
        TForm1 w;
        QStringList calls;
        for (const char* grid : {"cxGrid1", "cxGrid2", "cxGrid6", "cxkampanyali"})
            w.RegisterGridColumns(QLatin1String(grid), [&calls, grid](const QString& c, bool shown) {
                calls << QStringLiteral("%1:%2=%3").arg(QLatin1String(grid), c).arg(shown);
            });
        w.ApplyUserType(type);
        QCOMPARE(!w.findChild<QPushButton*>(QStringLiteral("musteritus"))->isHidden(), musteritus);
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("R1"))->isVisible(), raporlar);
        QWidget* campaign = w.findChild<QWidget*>(QStringLiteral("skampanyali"));
        QCOMPARE(w.pageControl()->indexOf(campaign) >= 0, kampanyali);
        QCOMPARE(calls, columns);
        // Switching through every tab never brings the campaign tab back.
        for (int i = 0; i < w.pageControl()->count(); ++i)
            w.pageControl()->setCurrentIndex(i);
        QCOMPARE(w.pageControl()->indexOf(campaign) >= 0, kampanyali);
    }

    // The real window fits together: every row of the tab table is sound and
    // every grid the user-type table names was registered by a tab.
    void compositionIsSound() {
        TForm1 w;
        // A sheet name that matches no tab ("ssepett") throws rather than being ignored.
        QCOMPARE(w.CompositionProblems(), QStringList{});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, w.PlaceTab(QStringLiteral("ssepett"), {}));
    }

    // A misspelt or missing entry of the tab table is reported, not ignored.
    void tabTableMistakes_data() {
        // row indexes TabTable(): per the messages, row 1 is ssepet and row 5 is skampanyali.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("problem");
        QTest::newRow("repeated sheet") << 1 << "sheet"
                                        << "tab 'sstoklistesi': sheet name empty or repeated";
        QTest::newRow("missing image") << 1 << "image"
                                       << "tab 'ssepet': no image tab99";
        QTest::newRow("repeated busy indicator")
            << 1 << "busy"
            << "tab 'ssepet': busy indicator 'gifstokara' repeated or without its own place";
        QTest::newRow("user-type rule on no row") << 5 << "shownBy"
                                                  << "the campaign tab's user-type rule is on 0 rows";
        QTest::newRow("user-type rule on a column element")
            << 5 << "columnElement"
            << "tab 'skampanyali': its user-type element is not a tab element";
    }
    void tabTableMistakes() {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, problem);
        std::vector<TabRow> rows = TabTable();
        // The untouched table reports no problem, so whatever is reported afterwards comes from
        // the single change made.
        QCOMPARE(CheckTabTable(rows), QStringList{});
        TabRow& r = rows[size_t(row)];
        if (field == QLatin1String("sheet"))
            r.sheet = rows[0].sheet;
        else if (field == QLatin1String("image"))
            r.image = 99;
        else if (field == QLatin1String("busy"))
            r.busy = rows[0].busy;
        else if (field == QLatin1String("shownBy"))
            r.shownBy.reset();
        else
            r.shownBy = UserElement::KColumns;
        // The list of problems must contain the expected message, and the whole list is printed if
        // it does not.
        QVERIFY2(CheckTabTable(rows).contains(problem), qPrintable(CheckTabTable(rows).join('\n')));
    }

    void exitQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("exits");
        QTest::newRow("Evet") << int(DialogButton::Yes) << 1;
        QTest::newRow("Hayır") << int(DialogButton::No) << 0;
    }
    void exitQuestion() {
        QFETCH(int, answer);
        QFETCH(int, exits);
        RecordingMessages messages;
        messages.answer = DialogButton(answer);
        // Records exit requests instead of ending the process, so the window can be checked after
        // answering Evet.
        ExitRecorder exit;
        TForm1 w;
        w.show();
        // Both ways out: the menu item "Çıkış" and the window's close box.
        w.findChild<QAction*>(QStringLiteral("G1"))->trigger();
        w.close();
        QCOMPARE(messages.boxes,
                 (QStringList{"Programdan Çıkmak İstiyor musunuz ?", "Programdan Çıkmak İstiyor musunuz ?"}));
        QCOMPARE(messages.types.first(), DialogType::Confirmation);
        QCOMPARE(messages.lastButtons, (DialogButtons{DialogButton::Yes, DialogButton::No}));
        QCOMPARE(messages.lastPreselected, DialogButton::Yes);
        // The question is asked twice, and each Evet counts one exit, so the expected count is 2 ×
        // exits.
        QCOMPARE(exit.count.load(), 2 * exits);
        QVERIFY(w.isVisible()); // Hayır: the window stays; Evet: the process would be gone
    }

    void vendorSite() {
        RecordingShell shell;
        // The window takes its server address from this deployment for as long as the object
        // lives.
        const ScopedDeployment deployment(QStringLiteral("b2b.example.com"), 9191);
        TForm1 w;
        // No server behind the address: the start-up work stays out of it.
        w.SetStartupLoaders(StartupLoaders{});
        w.show();
        SignedIn s(w, QDialog::Accepted);
        QAction* site = w.findChild<QAction*>(QStringLiteral("httpwwwmelcoracom1"));
        // The menu item's caption is the vendor site address.
        QCOMPARE(site->text(), QStringLiteral("http://b2b.example.com:9191/"));
        w.araedit()->setText(QStringLiteral("FREN"));
        // The cursor is placed inside the text, so the full selection seen afterwards can only
        // come from triggering the item.
        w.araedit()->setCursorPosition(1);
        site->trigger();
        QCOMPARE(shell.opened, QStringList{"http://b2b.example.com:9191/"});
        QCOMPARE(w.araedit()->selectedText(), QStringLiteral("FREN"));
    }

    void tabHandlers() {
        TForm1 w;
        QStringList calls;
        // PlaceTab takes a widget plus an enter and a leave handler, and the widget may be null.
        // Going 0→1→7→0 produces sepet+, sepet−, bakiye+, bakiye−.
        w.PlaceTab(QStringLiteral("ssepet"), {new QLabel(QStringLiteral("sepet")), [&] { calls << "sepet+"; },
                                              [&] { calls << "sepet-"; }});
        w.PlaceTab(QStringLiteral("sTabbakiyeler"),
                   {nullptr, [&] { calls << "bakiye+"; }, [&] { calls << "bakiye-"; }});
        w.pageControl()->setCurrentIndex(1);
        w.pageControl()->setCurrentIndex(7);
        w.pageControl()->setCurrentIndex(0);
        QCOMPARE(calls, (QStringList{"sepet+", "sepet-", "bakiye+", "bakiye-"}));
        // The placed widget ends up inside the ssepet page.
        QVERIFY(w.pageControl()->widget(1)->findChild<QLabel*>());
    }

    void signInRefusedEndsTheProcess() {
        ExitRecorder exit;
        TForm1 w;
        std::atomic<bool> loaderRan = false;
        StartupLoaders l = DefaultStartupLoaders();
        // This step only notes that it ran, so the test can prove that no start-up work began.
        l.KayanYaziAl = [&](RemoteConnection&, const TSonucBilgisi&) -> StartupApply {
            loaderRan = true;
            return {};
        };
        w.SetStartupLoaders(l);
        SignedIn s(w, QDialog::Rejected);
        // Refusing the login makes FormCreate return false after running only girisform, and
        // requests exactly one exit.
        QVERIFY(!s.created);
        QCOMPARE(s.dialogs.names, QStringList{"girisform"});
        QCOMPARE(exit.count.load(), 1);
        // Waits up to 10 s for the background pool to go idle before checking that the step never
        // ran.
        QVERIFY(BackgroundPool().waitForDone(10000)); // nothing was started
        QVERIFY(!loaderRan);
    }

    // Start-up: the identity in the login record, the server address, the
    // captions and the header labels; then the steps strictly in order on a
    // worker thread with their own copies, their changes in the same order on
    // the main thread, and the completion step last.
    void startup_data() {
        QTest::addColumn<QString>("failing"); // a step that throws, or empty
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<QStringList>("applied");
        const QStringList all{"KayanYaziAl",      "BannerREsimAl",      "BannerREsimAlUst",
                              "BannerREsimAlAlt", "AcilisReklamAdetAl", "BalonYaz"};
        QTest::newRow("all run") << "" << all << all;
        QTest::newRow("ticker fails: the rest is skipped, completion runs")
            << "KayanYaziAl" << QStringList{"KayanYaziAl"} << QStringList{};
        // When BalonYaz fails last, all six steps have run but only the first five changes are
        // applied.
        QTest::newRow("balloons fail last") << "BalonYaz" << all << all.mid(0, 5);
    }
    void startup() {
        QFETCH(QString, failing);
        QFETCH(QStringList, ran);
        QFETCH(QStringList, applied);
        FakeMachine machine;
        // A fake machine with a disk serial, so the identity placed in the login record comes from
        // it and not from the real computer.
        FakeMachine::WithSerial(machine, QStringLiteral("wd-123"));
        const ScopedDeployment deployment(QStringLiteral("10.1.2.3"), 9999);
        ErrorRecorder errors;
        TForm1 w;
        QMutex mutex;
        QStringList calls;
        QStringList changes;
        // These flags start true and are ANDed by every step, so one bad step turns its flag
        // false. completionLast starts false, so it can only pass if the completion step runs.
        bool stepsOffMain = true;
        bool ownCopies = true;
        bool changesOnMain = true;
        bool completionLast = false;
        const auto step = [&](const char* name) {
            // On the worker, each step checks that it is off the main thread. It also checks that
            // its connection and login record are separate objects from the window's, yet hold the
            // same host and user name. It then logs its name, throws if it is the failing step,
            // and otherwise returns a change to be applied on the main thread.
            return [&, name](RemoteConnection& clone, const TSonucBilgisi& login) -> StartupApply {
                // The steps run on a worker while the test thread reads these lists, so every step
                // takes the mutex first.
                QMutexLocker lock(&mutex);
                stepsOffMain = stepsOffMain && QThread::currentThread() != qApp->thread();
                ownCopies = ownCopies && &clone != &w.bagc() && &login != &w.sbilgi() &&
                            clone.Param(QStringLiteral("HostName")) == QLatin1String("10.1.2.3") &&
                            login.ADI() == QLatin1String("BAYI");
                calls << QLatin1String(name);
                if (failing == QLatin1String(name))
                    throw std::runtime_error("yükleyici hatası");
                return [&, name](TForm1&) {
                    changesOnMain = changesOnMain && QThread::currentThread() == qApp->thread();
                    changes << QLatin1String(name);
                };
            };
        };
        StartupLoaders l;
        l.KayanYaziAl = step("KayanYaziAl");
        l.BannerREsimAl = step("BannerREsimAl");
        l.BannerREsimAlUst = step("BannerREsimAlUst");
        l.BannerREsimAlAlt = step("BannerREsimAlAlt");
        l.AcilisReklamAdetAl = step("AcilisReklamAdetAl");
        l.BalonYaz = step("BalonYaz");
        l.AcilisReklamGoster = [&](TForm1&) {
            // The completion step checks that exactly the expected changes came before it and that
            // no error has been shown yet; the error is reported only after it.
            completionLast = changes == applied && errors.errors.isEmpty(); // the error comes after it
            changes << QStringLiteral("AcilisReklamGoster");
        };
        w.SetStartupLoaders(l);
        SignedIn s(w, QDialog::Accepted, [](TSonucBilgisi& b) {
            b.SetADI(QStringLiteral("BAYI"));
            b.SetCariAdi(QStringLiteral("ÖZ ANADOLU"));
            b.SetSaticiAdi(QStringLiteral("AHMET YILMAZ"));
            b.SetSaticiTelefon(QStringLiteral("0532"));
            b.SetSaticiMail(QStringLiteral("a@b.c"));
            // Customer type 3 is given to the login record, which is why R1 must end up hidden.
            b.SetMusteriTipi(3);
        });
        QVERIFY(s.created);
        QCOMPARE(w.windowTitle(), QStringLiteral("Nervalo B2B Programı"));
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Nervalo B2B"));
        QCOMPARE(w.bagc().Param(QStringLiteral("HostName")), QStringLiteral("10.1.2.3"));
        QCOMPARE(w.bagc().Param(QStringLiteral("Port")), QStringLiteral("9999"));
        QCOMPARE(w.sbilgi().BilgiSayarAdi(), QStringLiteral("tezgah"));
        QCOMPARE(w.sbilgi().BilgisayarKullanici(), QStringLiteral("ayse"));
        // The header is set before any step runs.
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("kullanicilbl"))->text(), QStringLiteral("BAYI"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("cariadilbl"))->text(), QStringLiteral("ÖZ ANADOLU"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("saticilbl"))->text(),
                 QStringLiteral("AHMET YILMAZ Telefonu: 0532 email: a@b.c"));
        // QTRY_COMPARE keeps the event loop running until every applied change and the completion
        // have arrived, up to its default timeout.
        QTRY_COMPARE(changes.size(), applied.size() + 1);
        QCOMPARE(changes, applied + QStringList{"AcilisReklamGoster"});
        QCOMPARE(calls, ran);
        QVERIFY(stepsOffMain);
        QVERIFY(ownCopies);
        QVERIFY(changesOnMain);
        QVERIFY(completionLast);
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("R1"))->isVisible()); // type 3 applied
        // A failing step's message reaches the error box once, after start-up; with no failing
        // step there is none.
        QTRY_COMPARE(errors.errors, failing.isEmpty() ? QStringList{} : QStringList{"yükleyici hatası"});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

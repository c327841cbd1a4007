// End to end: what the demo dealer sees of the distributor's promotion after
// signing in on the real server — the opening advertisements paged through,
// the ticker moving, the banners in place, the announcements tab, and a
// double-click on a campaign announcement leading to the campaign tab.
#include "TestServer.h"
#include "app/TForm1.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Deployment.h"
#include "kit/Marquee.h"
#include "promotion/AltPanel.h"
#include "promotion/DuyurularTab.h"
#include "promotion/Tacilisreklam.h"
#include "signin/Tgirisform.h"
#include "support/PersonDrives.h"
#include "support/ScopedDeployment.h"
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace nervalo;
using namespace nervalo::testing;

class TestPromotionE2E final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void whatTheDealerSees() {
        TestServer server;
        QVERIFY(server.start({QStringLiteral("--demo-workstation"), QStringLiteral("E2E-WS")}));
        const ScopedDeployment deployment(server.host(), server.port());
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("e2e-ws"));
        RecordingMessages messages;
        ExitRecorder exit;
        ErrorRecorder errors;
        DialogScript dialogs;
        QStringList counters;
        dialogs.runner = [&](QDialog& d) {
            if (qobject_cast<Tgirisform*>(&d))
                return SignInAs(d, QStringLiteral("bayi"));
            auto* ad = qobject_cast<Tacilisreklam*>(&d);
            if (!ad)
                return int(QDialog::Accepted);
            // The opening advertisements: the first, then the next with the arrow key.
            ad->show();
            auto* counter = ad->findChild<QLabel*>(QStringLiteral("Label2"));
            if (!QTest::qWaitFor([&] { return !ad->Loading() && !ad->Resim().isNull(); }, 15000))
                return -1;
            counters << counter->text();
            QTest::keyClick(ad, Qt::Key_Right);
            if (!QTest::qWaitFor([&] { return !ad->Loading(); }, 15000))
                return -1;
            counters << counter->text();
            QTest::keyClick(ad, Qt::Key_Escape);
            return ad->result();
        };

        TForm1 w;
        QVERIFY2(w.FormCreate(), qPrintable(messages.boxes.join(QChar('|'))));
        w.resize(1366, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(exit.count.load(), 0);

        // The advertisements open once the start-up work is done.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.names.size(), 2, 30000);
        QCOMPARE(dialogs.names.at(1), QStringLiteral("acilisreklam"));
        QCOMPARE(counters.size(), 2);
        QVERIFY2(counters.at(0).startsWith(QStringLiteral("1 / ")), qPrintable(counters.join('|')));
        QVERIFY2(counters.at(1).startsWith(QStringLiteral("2 / ")), qPrintable(counters.join('|')));

        // The banners: header and upper pictures, the lower one above the ticker.
        QVERIFY(!w.headerBanner()->pixmap().isNull() || w.headerBanner()->movie());
        QVERIFY(w.upperBanner()->height() > 0);
        QVERIFY(w.panel5()->RealTimeMarquee1()->isVisible());
        QVERIFY(w.panel5()->height() > 40);

        // The ticker moves: two pictures of the bottom panel taken apart differ.
        Marquee* ticker = w.panel5()->kayanyazi();
        QVERIFY(ticker->isVisible());
        QVERIFY(ticker->ItemCount() > 0);
        const QImage before = w.panel5()->grab().toImage();
        QTest::qWait(150);
        QVERIFY(w.panel5()->grab().toImage() != before);

        // The announcements tab, then a double-click on a campaign announcement.
        const auto sheet = [&w](const QString& name) -> QWidget* {
            for (int i = 0; i < w.pageControl()->count(); ++i)
                if (w.pageControl()->widget(i)->objectName() == name)
                    return w.pageControl()->widget(i);
            return nullptr;
        };
        w.ShowSheet(QStringLiteral("sTabSheetduyuru"));
        QVERIFY(sheet(QStringLiteral("sTabSheetduyuru")));
        auto* duyurular = sheet(QStringLiteral("sTabSheetduyuru"))->findChild<DuyurularTab*>();
        QVERIFY(duyurular);
        QTRY_VERIFY_WITH_TIMEOUT(!duyurular->Loading() && duyurular->model()->rowCount() > 0, 20000);
        int campaign = -1;
        for (int r = 0; r < duyurular->model()->rowCount() && campaign < 0; ++r)
            if (duyurular->model()->at(r).arama == QStringLiteral("#KAMPANYA#"))
                campaign = r;
        QVERIFY(campaign >= 0);
        QTableView* view = duyurular->view();
        view->scrollTo(duyurular->model()->index(campaign, 0));
        const QRect cell = view->visualRect(duyurular->model()->index(campaign, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(w.pageControl()->currentWidget(), sheet(QStringLiteral("skampanyali")));

        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
        QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join('|')));
    }
};

QTEST_MAIN(TestPromotionE2E)
#include "tst_promotion_e2e.moc"

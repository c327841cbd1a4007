// Background tasks and the tab loading protocol: where each part runs, the
// order of completion and error, one load per tab at a time.
#include "SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Async.h"
#include "common/TabLoad.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <stdexcept>

using namespace nervalo;
using namespace nervalo::testing;

class TestAsync final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workOffMainCompletionOnMain() {
        QThread* workThread = nullptr;
        QThread* completionThread = nullptr;
        bool awaitReturned = false;
        bool workDoneBeforeCompletion = false;
        bool workDone = false;
        QObject owner;
        Async(&owner, [&] {
            workThread = QThread::currentThread();
            workDone = true;
        })->Await([&] {
            completionThread = QThread::currentThread();
            workDoneBeforeCompletion = workDone;
        });
        awaitReturned = completionThread == nullptr; // completion never runs inside Await
        QVERIFY(awaitReturned);
        QTRY_VERIFY(completionThread);
        QVERIFY(workThread != QThread::currentThread());
        QCOMPARE(completionThread, QThread::currentThread());
        QVERIFY(workDoneBeforeCompletion);
    }

    void errorShownAfterCompletion_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("text");
        QTest::newRow("remote error") << true << "EServerError: kaput";
        QTest::newRow("other error") << false << "boom";
    }
    void errorShownAfterCompletion() {
        QFETCH(bool, remote);
        QFETCH(QString, text);
        ErrorRecorder errors;
        QStringList order;
        QObject owner;
        Async(&owner, [remote] {
            if (remote)
                throw RemoteErrorLike();
            throw std::runtime_error("boom");
        })->Await([&] { order << QStringLiteral("completion:%1").arg(errors.errors.size()); });
        QTRY_COMPARE(errors.errors.size(), 1);
        QCOMPARE(order, QStringList{QStringLiteral("completion:0")});
        QCOMPARE(errors.errors.first(), text);
    }

    // The owner is destroyed while the work part runs: its completion part
    // (which here uses the owner the way a window's completion would) and
    // the work part's error are dropped.
    void completionDroppedWithItsOwner_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("work ends") << false;
        QTest::newRow("work throws") << true;
    }
    void completionDroppedWithItsOwner() {
        QFETCH(bool, fails);
        ErrorRecorder errors;
        QSemaphore release;
        auto* owner = new QLineEdit;
        bool completionRan = false;
        Async(owner, [&release, fails] {
            release.acquire();
            if (fails)
                throw std::runtime_error("geç kalan hata");
        })->Await([owner, &completionRan] {
            completionRan = true;
            owner->setText(QStringLiteral("bitti")); // a freed window if the guard were missing
        });
        delete owner;
        release.release();
        // Everything the task posts is posted once its pool is idle.
        QVERIFY(BackgroundPool().waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!completionRan);
        QCOMPARE(errors.errors, QStringList{});
    }

    // The protocol: busy on and control disabled while the loader runs; both
    // restored, then the box on failure, then `done`; a second start while
    // running is skipped.
    void tabLoadProtocol_data() {
        QTest::addColumn<bool>("hata");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("boxes");
        QTest::newRow("loaded") << false << true << 0;
        QTest::newRow("failed, reported") << true << true << 1;
        QTest::newRow("failed, silent (cart)") << true << false << 0;
    }
    void tabLoadProtocol() {
        QFETCH(bool, hata);
        QFETCH(bool, report);
        QFETCH(int, boxes);
        RecordingMessages messages;
        QWidget window;
        auto* busy = new BusyIndicator(&window);
        auto* grid = new QLineEdit(&window);
        window.show();
        QStringList steps;
        TabLoad load({busy, grid, [&] { steps << "detach"; }, [&] { steps << "attach"; },
                      [&] { steps << "begin"; }, [&] { steps << "end"; }});
        QSemaphore release;
        bool seenWhileRunning = false;
        QVERIFY(load.Start(
            [&] {
                release.acquire();
                return hata;
            },
            [&](bool h) { steps << QStringLiteral("done:%1:%2").arg(h).arg(messages.boxes.size()); },
            report));
        seenWhileRunning = busy->isVisible() && busy->animating() && !grid->isEnabled() && load.Running();
        QVERIFY(seenWhileRunning);
        QVERIFY(!load.Start([] { return false; })); // skipped: one load per tab at a time
        release.release();
        QTRY_VERIFY(!load.Running());
        QCOMPARE(steps, (QStringList{"detach", "begin", "attach", "end",
                                     QStringLiteral("done:%1:%2").arg(hata).arg(boxes)}));
        QVERIFY(grid->isEnabled());
        QVERIFY(!busy->isVisible());
        QCOMPARE(messages.boxes.size(), boxes);
        if (boxes)
            QCOMPARE(messages.boxes.first(),
                     QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QVERIFY(load.Start([] { return false; })); // free again
        QTRY_VERIFY(!load.Running());
    }

    void loaderErrorShownAfterTheTabIsRestored() {
        ErrorRecorder errors;
        QLineEdit grid;
        bool enabledWhenShown = false;
        SetDefaultErrorBox([&](const QString& t) {
            enabledWhenShown = grid.isEnabled();
            errors.errors << t;
        });
        TabLoad load({nullptr, &grid, {}, {}, {}, {}});
        load.Start([]() -> bool { throw std::runtime_error("yüklenemedi"); });
        QTRY_COMPARE(errors.errors, QStringList{QStringLiteral("yüklenemedi")});
        QVERIFY(enabledWhenShown);
    }

    void tabGoneBeforeTheLoadEnds() {
        QSemaphore release;
        bool doneRan = false;
        {
            auto* grid = new QLineEdit;
            TabLoad load({nullptr, grid, {}, [&] { doneRan = true; }, {}, {}});
            load.Start([&] {
                release.acquire();
                return false;
            });
            delete grid;
        }
        release.release();
        QVERIFY(BackgroundPool().waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!doneRan); // the view of a tab that is gone is left alone
    }

private:
    struct RemoteErrorLike final : std::runtime_error {
        RemoteErrorLike() : std::runtime_error("EServerError: kaput") {}
    };
};

QTEST_MAIN(TestAsync)
#include "tst_async.moc"

// The self-update: the progress line, and that only a complete 2xx download
// is started — with "/silent", executable — while every failure is reported,
// leaves no file and ends the process.
#include "client/common/SeamFixtures.h"
#include "client/remote/FaultServer.h"
#include "client/remote/RecordingMessages.h"
#include "signin/Tdosyaindir.h"
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

class TestDosyaindir final : public QObject {
    Q_OBJECT
    QTemporaryDir data_;

private Q_SLOTS:
    void initTestCase() { qputenv("XDG_DATA_HOME", data_.path().toUtf8()); }

    void texts() {
        // The number passed to the constructor shows up in the message as "Version: 3-1", so a 2
        // there gives "Version: 2-1".
        Tdosyaindir d(3);
        QCOMPARE(d.windowTitle(), QStringLiteral("Dosya İndir"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("mesaj"))->text(),
                 QStringLiteral("Telvar Ticaret B2B Programının\nYeni versiyonu indirilecektir\n"
                                "Lütfen Bekleyiniz...!\nVersion: 3-1"));
        // The installer path is built under the XDG_DATA_HOME set in initTestCase, so every test
        // writes into the temporary directory.
        QCOMPARE(Tdosyaindir::KurulumDosyasi(), data_.path() + QStringLiteral("/NervaloSetup.exe"));
    }

    void progressText_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // The percentage is 524288 / 4194304 = 0.125, shown as "%12,50". The sizes divide by
        // 1048576, so 524288 bytes is "0,50" Mb. Both use a comma and two decimals.
        QTest::newRow("an eighth") << qint64(524288) << qint64(4194304)
                                   << "Bilgi: %12,50  İndirilen: 0,50/4,00 Mb";
        QTest::newRow("done") << qint64(4194304) << qint64(4194304)
                              << "Bilgi: %100,00  İndirilen: 4,00/4,00 Mb";
        // 3LL << 30 is 3221225472 bytes, which is past the 32-bit range and needs the qint64
        // arguments. It divides to exactly 3072,00 Mb, and zero received gives 0,00 and %0,00.
        QTest::newRow("nothing yet, large")
            << qint64(0) << qint64(3LL << 30) << "Bilgi: %0,00  İndirilen: 0,00/3072,00 Mb";
    }
    void progressText() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(Tdosyaindir::IlerlemeMetni(received, total), text);
    }

    void download_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("close"); // the server hangs up after answering
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("label"); // the status line afterwards; "*": not looked at
        // 300000 bytes is 300000 / 1048576 ≈ 0.286 Mb, which rounds to the "0,29" expected in the
        // label.
        const QByteArray installer(300000, 'x');
        QTest::newRow("200 with length") << FaultServer::Http(200, "application/octet-stream", installer)
                                         << false << true << "Bilgi: %100,00  İndirilen: 0,29/0,29 Mb";
        // Without a length nothing moves while the body arrives; Qt announces
        // the total only with the last block.
        QTest::newRow("200 without length: installed")
            << QByteArray(
                   "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n") +
                   installer
            << true << true << "Bilgi: %100,00  İndirilen: 0,29/0,29 Mb";
        QTest::newRow("404") << FaultServer::Http(404, "text/html", "<h1>yok</h1>") << false << false << "*";
        QTest::newRow("500") << FaultServer::Http(500, "text/html", "<h1>hata</h1>") << false << false << "*";
        // The header promises 300000 bytes, but only 1000 arrive before the server hangs up. So
        // the body is short although the status is 200, and this must count as a failure.
        QTest::newRow("truncated") << QByteArray(
                                          "HTTP/1.1 200 OK\r\nContent-Type: "
                                          "application/octet-stream\r\nContent-Length: 300000\r\n\r\n") +
                                          installer.left(1000)
                                   << true << false << "*";
    }
    void download() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, close);
        QFETCH(bool, started);
        QFETCH(QString, label);
        // FaultServer answers only the installer path, with the raw bytes of the row. The close
        // column chooses whether the connection is dropped after the answer.
        FaultServer server;
        server.on(QStringLiteral("/exe/TelvarTicaretSetup.exe"),
                  {close ? FaultServer::Mode::AnswerThenClose : FaultServer::Mode::Answer, answer});
        // A stale installer is written first. A success must replace it (checked by the size of
        // 300000), and a failure must remove it.
        const QString file = Tdosyaindir::KurulumDosyasi();
        {
            QFile stale(file);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("old installer");
        }
        // These recorders collect message boxes, shell starts and exit calls, so nothing is shown,
        // started or ended for real.
        RecordingMessages messages;
        RecordingShell shell;
        ExitRecorder exit;
        Tdosyaindir d(2);
        // The address must be set before show(), because showing the window is what starts the
        // download.
        d.SetAddress(QStringLiteral("http://127.0.0.1:%1/exe/TelvarTicaretSetup.exe").arg(server.port()));
        d.show();
        // Every outcome ends the process exactly once. So waiting for the first exit call marks
        // the end of the download, whether it succeeded or failed.
        QTRY_COMPARE(exit.count.load(), 1);
        // Rows marked "*" leave the status line unchecked.
        if (label != QLatin1String("*"))
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("bilgi"))->text(), label);
        if (started) {
            QVERIFY(messages.boxes.isEmpty());
            QCOMPARE(shell.started, QStringList{file});
            QCOMPARE(shell.startArguments.first(), QStringList{"/silent"});
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.size(), 300000);
            // The downloaded file must have the owner-execute bit set before it is started.
            QVERIFY(f.permissions() & QFileDevice::ExeOwner);
        } else {
            QVERIFY(shell.started.isEmpty());
            QCOMPARE(messages.boxes.size(), 1);
            QVERIFY2(messages.boxes.first().startsWith(QStringLiteral("Hata Oluştu !\nHata: ")),
                     qPrintable(messages.boxes.first()));
            QCOMPARE(messages.types.first(), DialogType::Error);
            QVERIFY(!QFile::exists(file)); // neither the old nor a partial installer is left
        }
        // Activating the window again does not download again.
        d.hide();
        d.show();
        d.activateWindow();
        // A download runs to its end inside the call that starts it, so once
        // the activation and what it queued are handled, a second one would
        // have ended the process again.
        for (int round = 0; round < 3; ++round) {
            // Posted events are flushed and processed several times, so that anything the
            // re-activation queued has a chance to run.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(exit.count.load(), 1);
    }

    void serverUnreachable() {
        // Listening and then closing at once gives a local port that nothing answers on, so the
        // connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        RecordingMessages messages;
        RecordingShell shell;
        ExitRecorder exit;
        Tdosyaindir d(2);
        d.SetAddress(QStringLiteral("http://127.0.0.1:%1/exe/TelvarTicaretSetup.exe").arg(port));
        d.show();
        // Even a refused connection ends in one error box and one exit, with nothing started.
        QTRY_COMPARE(exit.count.load(), 1);
        QVERIFY(shell.started.isEmpty());
        QCOMPARE(messages.boxes.size(), 1);
        QVERIFY(messages.boxes.first().startsWith(QStringLiteral("Hata Oluştu !\nHata: ")));
    }
};

QTEST_MAIN(TestDosyaindir)
#include "tst_dosyaindir.moc"

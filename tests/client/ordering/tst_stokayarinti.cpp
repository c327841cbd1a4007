// The stock detail window as a user meets it: amounts shown for typed values,
// the keys, number edits grouped while typing, and the web picture that
// arrives (or not) in the background.
#include "client/remote/FaultServer.h"
#include "ordering/TAsyncResim.h"
#include "ordering/Tstokayarinti.h"
#include <QBuffer>
#include <QLabel>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// A 4 × 2 red picture encoded in memory in the named format; download checks for that size to tell
// a shown picture from none.
QByteArray Encoded(const char* format) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

class TestStokAyrinti final : public QObject {
    Q_OBJECT
private slots:
    // Turkish number format, with comma decimals and dot grouping, set once for every test so the
    // expected texts match.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Discounts 10 and 5 on 100 × 2 with VAT 18; the discount row only when
    // the rates sum above 1.
    void amountsShown_data() {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<bool>("discountRow");
        QTest::addColumn<QString>("indtutar");
        QTest::addColumn<QString>("kdvdahil");
        QTest::addColumn<QString>("genel");
        // Discounts compound per unit: 100 × 0,90 × 0,95 = 85,50, so 14,50 off each and 29,00 for
        // two; 85,50 × 1,18 = 100,89 and twice that 201,78.
        QTest::newRow("10 and 5") << QList<double>{10, 5, 0, 0} << true << "29,00"
                                  << "100,89"
                                  << "201,78";
        // 100 × 0,9975 × 0,9925 ≈ 99,00, about 2,00 off for two; 99,00 × 1,18 ≈ 116,82; the rates
        // sum to exactly 1, so the row stays hidden though its text is still set.
        QTest::newRow("exactly 1") << QList<double>{0.25, 0.75, 0, 0} << false << "2,00"
                                   << "116,82"
                                   << "233,64";
        // The -10 is not applied and the 5 is: 95 per unit, 10,00 off for two, 95 × 1,18 = 112,10.
        QTest::newRow("negative skipped") << QList<double>{-10, 0, 0, 5} << false << "10,00"
                                          << "112,10"
                                          << "224,20";
    }
    void amountsShown() {
        QFETCH(QList<double>, rates);
        QFETCH(bool, discountRow);
        Tstokayarinti w;
        w.kdvoran = 18;
        w.birimfiyat->SetValue(100);
        for (int i = 0; i < 4; ++i)
            w.edindirim[i]->SetValue(rates[i]);
        w.adet->setValue(2);
        // isVisible is only true for a shown window, so the row's visibility can be read only
        // after show.
        w.show();
        QCOMPARE(w.indtutar->isVisible(), discountRow);
        QTEST(w.indtutar->text(), "indtutar");
        QTEST(w.kdvdahiltutar->text(), "kdvdahil");
        QTEST(w.geneltutar->text(), "genel");
    }

    void keys() {
        Tstokayarinti w;
        // Price edits take keys only once changing prices is allowed.
        w.FiyatDegistirilebilir();
        w.adet->setValue(1);
        w.birimfiyat->SetValue(120);
        w.show();
        // Enter in the price is swallowed; F4 takes a 20 % VAT out.
        QTest::keyClick(w.birimfiyat, Qt::Key_Return);
        QVERIFY(w.isVisible());
        // 120 / 1,20 = 100, and with quantity 1 the total shows 100,00 too.
        QTest::keyClick(w.birimfiyat, Qt::Key_F4);
        QCOMPARE(w.birimfiyat->text(), QStringLiteral("100,00"));
        QCOMPARE(w.geneltutar->text(), QStringLiteral("100,00"));
        // Enter in the quantity is OK.
        QTest::keyClick(w.adet, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // A dealer sees prices but cannot change them.
    void readOnlyUnlessAllowed() {
        Tstokayarinti w;
        // The price and the first and last discount edits are checked, before and after the
        // permission.
        QVERIFY(w.birimfiyat->isReadOnly());
        QVERIFY(w.edindirim[0]->isReadOnly());
        w.FiyatDegistirilebilir();
        QVERIFY(!w.birimfiyat->isReadOnly());
        QVERIFY(!w.edindirim[3]->isReadOnly());
    }

    // `|` marks the caret before and after.
    void groupedWhileTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fourth digit") << "1234|"
                                      << "1.234|";
        // Eight digits regroup from the right into 12.345.678; the caret stays at the end.
        QTest::newRow("seventh digit") << "1.234.5678|"
                                       << "12.345.678|";
        QTest::newRow("digit typed in the middle") << "1.23|4.567"
                                                   << "1.23|4.567";
        // The caret is kept by the count of digits before it: five, so it lands after "12.345".
        QTest::newRow("regrouped around the caret") << "1.2345|.678"
                                                    << "12.345|.678";
        QTest::newRow("into a group") << "12|.345"
                                      << "12|.345";
        // A third decimal is dropped and the caret stays after the kept ones.
        QTest::newRow("decimals kept to two") << "1.234,567|"
                                              << "1.234,56|";
        QTest::newRow("letters dropped") << "1a2b|"
                                         << "12|";
        QTest::newRow("leading zeros") << "0012|"
                                       << "12|";
        // A leading comma gains a 0, moving the caret one place right.
        QTest::newRow("point first") << ",5|"
                                     << "0,5|";
        QTest::newRow("second point dropped") << "1,2,|"
                                              << "1,2|";
        QTest::newRow("minus only first") << "-12-|"
                                          << "-12|";
        // With the dot before 567 gone, 1234567 groups as 1.234.567 and the caret stays after the
        // fourth digit.
        QTest::newRow("separator deleted") << "1234|.567"
                                           << "1.234|.567";
        QTest::newRow("empty") << "|"
                               << "|";
    }
    void groupedWhileTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Grupla receives the text without the marker and moves caret itself, as "1234|" becoming
        // "1.234|" (caret 4 to 5) shows; the marker is put back at the new caret.
        int caret = int(typed.indexOf(QLatin1Char('|')));
        const QString result = SayiEdit::Grupla(QString(typed).remove(QLatin1Char('|')), caret);
        QCOMPARE(QString(result).insert(caret, QLatin1Char('|')), shown);
    }

    void typedIntoTheEdit() {
        SayiEdit e;
        // setReadOnly(false) lets key clicks change the text, and clear() removes any starting
        // text so the typed digits are the whole value.
        e.setReadOnly(false);
        e.show();
        e.clear();
        QTest::keyClicks(&e, QStringLiteral("1234567"));
        QCOMPARE(e.text(), QStringLiteral("1.234.567"));
        QTest::keyClicks(&e, QStringLiteral(",5"));
        QCOMPARE(e.Value(), 1234567.5);
        // Return formats the value with two decimals, so ",5" is shown as ",50".
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.text(), QStringLiteral("1.234.567,50"));
    }

    // Decoding needs an image type of png, jpeg, jpg or bmp in any case, with parameters after ";"
    // ignored, and a body in the format the type names; gif, html, a mismatched or broken body and
    // an empty type give a null image.
    void decoderByContentType_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("png") << QByteArray("image/png") << Encoded("PNG") << true;
        QTest::newRow("PNG upper case") << QByteArray("image/PNG") << Encoded("PNG") << true;
        QTest::newRow("jpeg") << QByteArray("image/jpeg") << Encoded("JPEG") << true;
        QTest::newRow("jpg") << QByteArray("image/jpg") << Encoded("JPEG") << true;
        QTest::newRow("bmp") << QByteArray("image/bmp") << Encoded("BMP") << true;
        QTest::newRow("with charset") << QByteArray("image/png; charset=binary") << Encoded("PNG") << true;
        QTest::newRow("gif ignored") << QByteArray("image/gif") << Encoded("PNG") << false;
        QTest::newRow("html ignored") << QByteArray("text/html") << QByteArray("<html></html>") << false;
        QTest::newRow("png said, jpeg sent") << QByteArray("image/png") << Encoded("JPEG") << false;
        QTest::newRow("broken") << QByteArray("image/jpeg") << QByteArray("\xff\xd8 not really") << false;
        QTest::newRow("no type") << QByteArray() << Encoded("PNG") << false;
    }
    void decoderByContentType() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QTEST(!TAsyncResim::ResimCoz(contentType, body).isNull(), "decoded");
    }

    // What a download does to the shown picture: a picture replaces it; an
    // error, an empty body or an unknown type keeps the old one.
    void download() {
        FaultServer server;
        // Each query id has its own answer: a PNG, a 404, an empty PNG body and a PNG sent as gif.
        server.on(QStringLiteral("id=1"),
                  {FaultServer::Mode::Answer, FaultServer::Http(200, "image/png", Encoded("PNG"))});
        server.on(QStringLiteral("id=2"),
                  {FaultServer::Mode::Answer, FaultServer::Http(404, "text/plain", "no")});
        server.on(QStringLiteral("id=3"),
                  {FaultServer::Mode::Answer, FaultServer::Http(200, "image/png", "")});
        server.on(QStringLiteral("id=4"),
                  {FaultServer::Mode::Answer, FaultServer::Http(200, "image/gif", Encoded("PNG"))});
        const QString base = QStringLiteral("http://127.0.0.1:%1/resimgoster.ashx?id=").arg(server.port());
        TAsyncResim resim;
        // The spy counts every ResimDegisti, so the final count of 1 shows none of the three later
        // answers replaced the picture.
        QSignalSpy changed(&resim, &TAsyncResim::ResimDegisti);
        resim.SetUrl(base + QLatin1Char('1'));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(resim.Resim().size(), QSize(4, 2));
        // The same address again fetches nothing.
        resim.SetUrl(base + QLatin1Char('1'));
        for (const char* id : {"2", "3", "4"}) {
            resim.SetUrl(base + QLatin1String(id));
            // The answer has been taken once its reply is gone.
            QTRY_VERIFY(resim.findChildren<QNetworkReply*>().isEmpty());
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(resim.Resim().size(), QSize(4, 2));
    }

    // A window closed while its picture is still coming cancels the
    // download: the web server sees the connection closed at once, instead
    // of a download that outlives its window.
    void closedWhileDownloading() {
        // A bare QTcpServer accepts the connection and never answers, so the download stays in
        // progress.
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));
        auto* w = new Tstokayarinti(9);
        w->AsyncResim1->SetUrl(
            QStringLiteral("http://127.0.0.1:%1/resimgoster.ashx?id=9").arg(web.serverPort()));
        QTRY_VERIFY(web.hasPendingConnections());
        QTcpSocket* peer = web.nextPendingConnection();
        QTRY_VERIFY(peer->canReadLine()); // the request is there: the download runs
        QVERIFY(peer->readLine().startsWith("GET /resimgoster.ashx?id=9 "));
        delete w;
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    }
};

QTEST_MAIN(TestStokAyrinti)
#include "tst_stokayarinti.moc"

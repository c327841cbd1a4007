// Pieces of the server that are easiest to check on their own: search
// folding, money arithmetic, password masking, the method table, the GIF
// encoder, the overdue computation, the JSON shape limits, the gzip
// negotiation and the worker pool's bounded queue.
#include "codec/CompactTable.h"
#include "codec/TableCodec.h"
#include "codec/Wire.h"
#include "demo/GifWriter.h"
#include "http/Gzip.h"
#include "http/HttpWire.h"
#include "http/JsonLimits.h"
#include "http/RequestLog.h"
#include "http/WorkerPool.h"
#include "methods/Handlers.h"
#include "protocol/TableSamples.h"
#include "store/Database.h"
#include "store/Documents.h"
#include "store/Passwords.h"
#include "store/Pricing.h"
#include "store/Schema.h"
#include "store/SignInThrottle.h"
#include "store/TurkishFold.h"
#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <future>
#include <zlib.h>
#include <zstd.h>

using namespace nervalo;

namespace {
// A body as it was before `coding` ("zstd", "gzip" or none) packed it.
QByteArray Unpacked(const QByteArray& body, const QByteArray& coding) {
    QByteArray out(8 << 20, Qt::Uninitialized);
    if (coding == "zstd") {
        const std::size_t n =
            ZSTD_decompress(out.data(), std::size_t(out.size()), body.constData(), std::size_t(body.size()));
        return ZSTD_isError(n) ? QByteArray() : out.left(qsizetype(n));
    }
    if (coding == "gzip") {
        z_stream z{};
        inflateInit2(&z, 15 + 16);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
        z.avail_in = uInt(body.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = inflate(&z, Z_FINISH);
        const uLong n = z.total_out;
        inflateEnd(&z);
        return result == Z_STREAM_END ? out.left(qsizetype(n)) : QByteArray();
    }
    return body;
}
} // namespace

class ServerUnitsTest final : public QObject {
    Q_OBJECT

private slots:
    void jsonShapeLimits_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem"); // a word of the refusal; empty: accepted
        QTest::newRow("flat call") << QByteArray("{\"params\":[1,\"a\",null,true]}") << QString();
        QTest::newRow("brackets inside strings do not count")
            << QByteArray("{\"params\":[\"[[[[[[\",\"\\\"[[[[,,,,\"]}") << QString();
        QTest::newRow("depth at the cap") << QByteArray("[[[1]]]") << QString();
        QTest::newRow("one level too deep") << QByteArray("[[[[1]]]]") << QStringLiteral("deeply");
        QTest::newRow("array at the cap") << QByteArray("[1,2,3,4]") << QString();
        QTest::newRow("array one too long") << QByteArray("[1,2,3,4,5]") << QStringLiteral("too long");
        QTest::newRow("values over the total")
            << QByteArray("[[1,2,3],[4,5,6],[7,8,9]]") << QStringLiteral("too many");
    }

    void jsonShapeLimits() {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const char* found = JsonShapeProblem(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())), JsonLimits{3, 4, 10});
        if (problem.isEmpty())
            QVERIFY2(!found, found);
        else
            QVERIFY(found && QString::fromLatin1(found).contains(problem));
    }

    void fullPoolRefusesInsteadOfQueueing() {
        std::atomic<int> ran{0};
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        WorkerPool pool(1, 1);
        // Destroyed before the pool, so a failed check never leaves its worker waiting.
        const std::unique_ptr<void, std::function<void(void*)>> unblock(&ran, [&](void*) {
            if (released.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                release.set_value();
        });
        std::promise<void> started;
        QVERIFY(pool.trySubmit([&] {
            started.set_value();
            released.wait();
            ++ran;
        }));
        started.get_future().wait();              // the only worker is busy
        QVERIFY(pool.trySubmit([&] { ++ran; }));  // waits in the queue
        QVERIFY(!pool.trySubmit([&] { ++ran; })); // the queue is full
        release.set_value();
        while (ran < 2)
            QThread::msleep(1);
        QVERIFY(pool.trySubmit([&] { ++ran; })); // room again
    }

    void gzipNegotiation_data() {
        QTest::addColumn<QByteArray>("acceptEncoding");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<bool>("zstd");
        QTest::newRow("none") << QByteArray() << false << false;
        QTest::newRow("gzip") << QByteArray("gzip") << true << false;
        QTest::newRow("a list") << QByteArray("deflate, GZIP;q=0.5, br") << true << false;
        QTest::newRow("refused by q=0") << QByteArray("gzip;q=0, deflate") << false << false;
        QTest::newRow("any") << QByteArray("*") << true << false;
        QTest::newRow("a longer name only") << QByteArray("gzipped, zstd2") << false << false;
        QTest::newRow("zstd and gzip") << QByteArray("zstd, gzip") << true << true;
        QTest::newRow("zstd refused") << QByteArray("ZSTD;q=0.0, gzip") << true << false;
    }

    void gzipNegotiation() {
        QFETCH(QByteArray, acceptEncoding);
        QFETCH(bool, gzip);
        QFETCH(bool, zstd);
        QCOMPARE(AcceptsGzip(acceptEncoding.toStdString()), gzip);
        QCOMPARE(AcceptsZstd(acceptEncoding.toStdString()), zstd);
    }

    // A table answer goes compact only to a client that reads that, packed
    // with zstd when large and taken, else gzip when taken; what arrives
    // unpacks to the same cells.
    void tableAnswerNegotiation_data() {
        QTest::addColumn<bool>("compactTables");
        QTest::addColumn<bool>("zstd");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("coding");
        const QByteArray plain = kBinaryTableContentType, compact = kCompactTableContentType;
        QTest::newRow("an older client") << false << false << false << 5000 << plain << QByteArray();
        QTest::newRow("older, with gzip") << false << false << true << 5000 << plain << QByteArray("gzip");
        QTest::newRow("compact, large") << true << true << true << 20000 << compact << QByteArray("zstd");
        QTest::newRow("compact, small") << true << true << true << 3 << compact << QByteArray("gzip");
        QTest::newRow("compact, nothing packed") << true << false << false << 5000 << compact << QByteArray();
    }
    void tableAnswerNegotiation() {
        QFETCH(bool, compactTables);
        QFETCH(bool, zstd);
        QFETCH(bool, gzip);
        QFETCH(int, rows);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, coding);
        Table table;
        table.addColumn(QStringLiteral("NO"), ColumnType::Int);
        table.addColumn(QStringLiteral("AD"), ColumnType::Text);
        for (int r = 0; r < rows; ++r) {
            table.column(0).appendInt(r);
            table.column(1).appendBytes(r % 2 ? "FİLTRE" : "BALATA");
        }
        HttpAnswer answer;
        answer.contentType = kBinaryTableContentType;
        answer.body = EncodeTableBinary(table);
        WireOptions options;
        options.compactTables = compactTables;
        options.zstd = zstd;
        options.gzip = gzip;
        const std::string bytes = AnswerBytes(answer, options);
        const qsizetype headEnd = qsizetype(bytes.find("\r\n\r\n"));
        const QByteArray head = QByteArray::fromStdString(bytes.substr(0, std::size_t(headEnd)));
        QVERIFY2(head.contains("\r\nContent-Type: " + contentType + "\r\n"), head.constData());
        QCOMPARE(head.contains("Content-Encoding:"), !coding.isEmpty());
        if (!coding.isEmpty())
            QVERIFY2(head.contains("\r\nContent-Encoding: " + coding + "\r\n"), head.constData());
        const QByteArray body =
            Unpacked(QByteArray::fromStdString(bytes.substr(std::size_t(headEnd) + 4)), coding);
        QCOMPARE(body.startsWith("NVT2"), contentType == kCompactTableContentType);
        QCOMPARE(testing::TableDifference(DecodeTableBinary(body), table), QString());
    }

    void gzipOnlyForTextLikeContent() {
        QVERIFY(Compressible("application/json"));
        QVERIFY(Compressible("text/html; charset=utf-8"));
        QVERIFY(!Compressible("application/pdf"));
        QVERIFY(!Compressible("image/gif"));
        const QByteArray text = QByteArray("SepetVer2 ").repeated(1000);
        const std::optional<QByteArray> packed = Gzip(text);
        QVERIFY(packed && packed->size() < text.size() / 10);
        QVERIFY(packed->startsWith("\x1f\x8b")); // a gzip stream, not a bare zlib one
    }

    // Free failures first, then doubling waits, then the lock.
    void signInDelays_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("seconds");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("last free") << kFreeUserFailures << 0;
        QTest::newRow("first paid") << kFreeUserFailures + 1 << 2;
        QTest::newRow("third paid") << kFreeUserFailures + 3 << 8;
        QTest::newRow("last delay") << kFreeUserFailures + kLockAfterDelays - 1 << 32;
        QTest::newRow("locked") << kFreeUserFailures + kLockAfterDelays << kLockSeconds;
        QTest::newRow("stays locked") << kFreeUserFailures + 100 << kLockSeconds;
    }

    void signInDelays() {
        QFETCH(int, failures);
        QFETCH(int, seconds);
        QCOMPARE(ThrottleDelaySeconds(failures, kFreeUserFailures), seconds);
    }

    // A hash verifies its own password only, and is salted; plain text or an
    // empty stored value never verifies.
    void passwordHashes() {
        const QString hash = HashPassword(QStringLiteral("ŞİFRE1"));
        QVERIFY(IsPasswordHash(hash));
        QVERIFY(VerifyPassword(hash, QStringLiteral("ŞİFRE1")));
        QVERIFY(!VerifyPassword(hash, QStringLiteral("şifre1")));
        QVERIFY(!VerifyPassword(hash, QString()));
        QVERIFY(HashPassword(QStringLiteral("ŞİFRE1")) != hash);
        QVERIFY(!VerifyPassword(QStringLiteral("1234"), QStringLiteral("1234")));
        QVERIFY(!VerifyPassword(QString(), QString()));
    }

    void foldForSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("dotted and dotless i alike") << "ıIiİ"
                                                    << "IIII";
        QTest::newRow("Turkish letters") << "şğüöçŞĞÜÖÇ"
                                         << "SGUOCSGUOC";
        QTest::newRow("item name") << "Yağ Filtresi"
                                   << "YAG FILTRESI";
        QTest::newRow("decomposed İ") << QStringLiteral("I\u0307STANBUL") << "ISTANBUL";
        QTest::newRow("digits and signs stay") << "0 986-4B2/043%"
                                               << "0 986-4B2/043%";
        QTest::newRow("empty") << ""
                               << "";
    }

    void foldForSearch() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(FoldForSearch(text), folded);
    }

    void searchWordsAreFoldedAndUnique() {
        QCOMPARE(SearchWords(u"  yağ  YAG filtresi "), (QStringList{"YAG", "FILTRESI"}));
        QVERIFY(SearchWords(u"   ").isEmpty());
    }

    void lineAmounts_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QList<double>>("expected"); // tutar, net unit, net, discount, tax

        QTest::newRow("no discount") << 2.0 << 100.0 << QList<double>{0, 0, 0, 0} << 20.0
                                     << QList<double>{200, 100, 200, 0, 40};
        QTest::newRow("chained rates") << 3.0 << 100.0 << QList<double>{10, 5, 0, 0} << 20.0
                                       << QList<double>{300, 85.5, 256.5, 43.5, 51.3};
        QTest::newRow("all four rates") << 1.0 << 1000.0 << QList<double>{20, 5, 2.5, 1} << 20.0
                                        << QList<double>{1000, 733.59, 733.59, 266.41, 146.72};
        QTest::newRow("half cent rounds up")
            << 1.0 << 1.005 << QList<double>{0, 0, 0, 0} << 0.0 << QList<double>{1.01, 1.01, 1.01, 0, 0};
        QTest::newRow("net unit price is rounded first")
            << 3.0 << 9.99 << QList<double>{12.5, 0, 0, 0} << 10.0
            << QList<double>{29.97, 8.74, 26.22, 3.75, 2.62};
        QTest::newRow("full discount")
            << 5.0 << 40.0 << QList<double>{100, 0, 0, 0} << 20.0 << QList<double>{200, 0, 0, 200, 0};
    }

    void lineAmounts() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QList<double>, rates);
        QFETCH(double, vat);
        QFETCH(QList<double>, expected);
        const LineAmounts a = ComputeLine(quantity, price, {rates[0], rates[1], rates[2], rates[3]}, vat);
        QCOMPARE(a.tutar, expected[0]);
        QCOMPARE(a.netBirimFiyat, expected[1]);
        QCOMPARE(a.netTutar, expected[2]);
        QCOMPARE(a.indirimTutar, expected[3]);
        QCOMPARE(a.vergiTutari, expected[4]);
    }

    void discountText_data() {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<double>{0, 0, 0, 0} << "";
        QTest::newRow("two") << QList<double>{10, 5, 0, 0} << "10+5";
        QTest::newRow("gap and fraction") << QList<double>{0, 2.5, 0, 1} << "2.5+1";
    }

    void discountText() {
        QFETCH(QList<double>, rates);
        QFETCH(QString, text);
        QCOMPARE(DiscountText({rates[0], rates[1], rates[2], rates[3]}), text);
    }

    void maskPasswords_data() {
        const QJsonObject login{{"type", "baglantiu.TSonucBilgisi"},
                                {"id", 1},
                                {"fields", QJsonObject{{"FADI", "BAYI"}, {"FSIFRE", "1234"}}}};
        QJsonObject masked = login;
        masked["fields"] = QJsonObject{{"FADI", "BAYI"}, {"FSIFRE", "***"}};

        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonValue>("params");
        QTest::addColumn<QJsonValue>("logged");
        QTest::newRow("record field")
            << "SepetHepsiniSil" << QJsonValue(QJsonArray{login}) << QJsonValue(QJsonArray{masked});
        QJsonArray mail;
        for (int i = 0; i < 16; ++i)
            mail << QStringLiteral("v%1").arg(i);
        QJsonArray mailMasked = mail;
        mailMasked[13] = "***";
        QTest::newRow("text parameter sifre")
            << "MailGonserCari" << QJsonValue(mail) << QJsonValue(mailMasked);
        QTest::newRow("unknown method still masks records")
            << "Nope" << QJsonValue(QJsonArray{login, "sifre"}) << QJsonValue(QJsonArray{masked, "sifre"});
        QTest::newRow("not an array")
            << "SepetVer2" << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null);
    }

    void maskPasswords() {
        QFETCH(QString, method);
        QFETCH(QJsonValue, params);
        QFETCH(QJsonValue, logged);
        QCOMPARE(MaskPasswords(method, params), logged);
    }

    void everyCatalogueMethodHasAHandler() {
        Dispatcher dispatcher;
        RegisterMethods(dispatcher, {});
        for (const MethodSpec& m : Methods())
            QVERIFY2(dispatcher.implements(QString::fromLatin1(m.name)), m.name);
        Caller nobody;
        const Reply none = Dispatcher().call(u"KargoVer", "{\"params\":[]}", {}, {}, nobody);
        QCOMPARE(none.status, 501);
        QVERIFY(none.body.contains("KargoVer is not implemented yet"));
    }

    void gifFramesDecodeAsWritten() {
        QImage first(40, 20, QImage::Format_RGB32);
        first.fill(qRgb(0, 51, 153));
        for (int x = 0; x < 40; ++x)
            first.setPixel(x, x % 20, qRgb(255, 255, 255));
        QImage second(40, 20, QImage::Format_RGB32);
        second.fill(qRgb(204, 0, 0));
        QByteArray gif = EncodeGif({first, second}, 25);
        QBuffer buffer(&gif);
        QImageReader reader(&buffer, "GIF");
        QCOMPARE(reader.imageCount(), 2);
        const QImage a = reader.read();
        QCOMPARE(a.size(), QSize(40, 20));
        QCOMPARE(a.pixel(3, 3), qRgb(255, 255, 255));
        QCOMPARE(a.pixel(5, 3), qRgb(0, 51, 153));
        QCOMPARE(reader.read().pixel(10, 10), qRgb(204, 0, 0));
        // Large enough for the code table to fill and restart.
        QImage noise(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                noise.setPixel(x, y, qRgb((x * 7 + y * 13) % 6 * 51, (x * y) % 6 * 51, (x + y * 3) % 6 * 51));
        const QImage back = QImage::fromData(EncodeGif({noise}), "GIF").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(back, noise);
    }

    // Credits pay the oldest debits first; what stays unpaid past its term
    // is overdue, counted from the oldest such term.
    void overdueDebit_data() {
        QTest::addColumn<QList<QList<double>>>("invoices"); // {days ago, term days, amount}
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("days");
        using L = QList<QList<double>>;
        QTest::newRow("nothing due yet") << L{{10, 30, 100}} << 0.0 << 0.0 << 0;
        QTest::newRow("one overdue") << L{{40, 30, 100}} << 0.0 << 100.0 << 10;
        QTest::newRow("paid") << L{{40, 30, 100}} << 100.0 << 0.0 << 0;
        QTest::newRow("partly paid") << L{{40, 30, 100}} << 30.0 << 70.0 << 10;
        QTest::newRow("credit pays the oldest first")
            << L{{90, 30, 100}, {45, 30, 50}, {5, 30, 80}} << 120.0 << 30.0 << 15;
        QTest::newRow("due today is not overdue") << L{{30, 30, 100}} << 0.0 << 0.0 << 0;
    }

    void overdueDebit() {
        QFETCH(QList<QList<double>>, invoices);
        QFETCH(double, credit);
        QFETCH(double, amount);
        QFETCH(int, days);
        QTemporaryDir dir;
        SetDatabase(dir.filePath("o.db"));
        EnsureSchema();
        const QDate today(2025, 6, 30);
        const double now = ToOleDate(QDateTime(today, QTime(9, 0)));
        {
            WriteTransaction tx;
            Run("INSERT INTO cari (carino, carikod, cariadi) VALUES (1, 'C1', 'CARİ')");
            int n = 0;
            for (const QList<double>& i : invoices) {
                ++n;
                Run("INSERT INTO fatura (idno, carino, evrakseri, evraksira, tarih, tip, vade, kdvdahil) "
                    "VALUES (?, 1, 'T', ?, ?, 'Satış Faturası', ?, ?)",
                    {n, n, now - i[0], i[1], i[2]});
            }
            if (credit > 0)
                Run("INSERT INTO tahsilat (idno, carino, evrakno, tarih, tur, cins, vade, tutar) "
                    "VALUES (1, 1, 'TH1', ?, 'Tahsilat', 'Nakit', ?, ?)",
                    {now - 1, now - 1, credit});
            tx.commit();
        }
        const Overdue o = OverdueOf(1, today);
        CloseThreadConnection();
        QCOMPARE(o.amount, amount);
        if (amount > 0)
            QCOMPARE(o.days, days);
    }
};

QTEST_GUILESS_MAIN(ServerUnitsTest)
#include "tst_ServerUnits.moc"

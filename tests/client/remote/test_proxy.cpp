/*
 * Checks the TServerMethods1Client proxy against the method catalogue with no server: each Fixture
 * wires its RemoteConnection to RecordingFactory, so every call lands in a shared RecordingLog.
 * The argument helpers make each value tell its own position, so the first test can rebuild every
 * expected argument from its index while walking a method's ParamSpec list. Later tests cover the
 * Accept header per TableEncoding and record arguments being moved into the proxy. Others cover
 * the refusal of a closed connection, how results and server errors come back, and Clone copying
 * parameters without the open state.
 */
#include "RecordingTransport.h"
#include "records/RecordJson.h"
#include "remote/RemoteError.h"
#include "remote/TServerMethods1Client.h"
#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <QUuid>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
using P = TServerMethods1Client;

// Argument values that tell their position: Integer 100+i, Double 100.25+i,
// text "p<i>", a login record with FCARINO 100+i.
qint32 I(int i) {
    // I(0) is 100 and I(3) is 103.
    return 100 + i;
}
// D(5) is 105.25; a quarter is exact in binary, so the test can compare with ==.
double D(int i) {
    return 100.25 + i;
}
QString T(int i) {
    return QStringLiteral("p%1").arg(i);
}
// The record goes out with FCARINO set to 100+i, which the test reads back as I(i).
std::unique_ptr<TSonucBilgisi> L(int i) {
    auto r = std::make_unique<TSonucBilgisi>();
    r->SetCARINO(100 + i);
    return r;
}

// size is the out parameter of stream methods; other calls ignore it.
struct ProxyCall {
    const char* method;
    void (*call)(P&, qint64&);
};

// 49 entries, one per method; argument i must be built with the helper for index i, and out
// parameters take size without using an index. The test checks the count of 49, so the table and
// that count change together.
const ProxyCall kCalls[] = {
        {"SepetVer2", [](P& p, [[maybe_unused]] qint64& size) { p.SepetVer2(I(0)); }},
        {"OncekiSiparisler", [](P& p, [[maybe_unused]] qint64& size) { p.OncekiSiparisler(I(0)); }},
        {"CariEkstreVer", [](P& p, [[maybe_unused]] qint64& size) { p.CariEkstreVer(I(0)); }},
        {"KampanyaliVer2", [](P& p, [[maybe_unused]] qint64& size) { p.KampanyaliVer2(I(0), I(1)); }},
        {"BakiyelerVer2", [](P& p, [[maybe_unused]] qint64& size) { p.BakiyelerVer2(I(0)); }},
        {"BuyukGetir", [](P& p, [[maybe_unused]] qint64& size) { p.BuyukGetir(T(0)); }},
        {"ResimVer5", [](P& p, [[maybe_unused]] qint64& size) { p.ResimVer5(I(0), size); }},
        {"SAnalPosPdfVer", [](P& p, [[maybe_unused]] qint64& size) { p.SAnalPosPdfVer(I(0), size); }},
        {"StokAraGetir", [](P& p, [[maybe_unused]] qint64& size) { p.StokAraGetir(T(0), L(1)); }},
        {"YenilerVer2", [](P& p, [[maybe_unused]] qint64& size) { p.YenilerVer2(I(0)); }},
        {"TeslimVer", [](P& p, [[maybe_unused]] qint64& size) { p.TeslimVer(); }},
        {"KargoVer", [](P& p, [[maybe_unused]] qint64& size) { p.KargoVer(); }},
        {"KargolarVer", [](P& p, [[maybe_unused]] qint64& size) { p.KargolarVer(I(0)); }},
        {"SepetEkle2", [](P& p, [[maybe_unused]] qint64& size) { p.SepetEkle2(L(0), I(1), I(2), T(3), T(4), D(5), D(6), D(7), D(8), I(9), I(10), D(11), D(12), D(13)); }},
        {"SepetGuncelle2", [](P& p, [[maybe_unused]] qint64& size) { p.SepetGuncelle2(L(0), I(1), I(2), T(3), T(4), D(5), D(6), D(7), D(8), I(9), I(10), D(11), D(12), D(13)); }},
        {"SepetHepsiniSil", [](P& p, [[maybe_unused]] qint64& size) { p.SepetHepsiniSil(L(0)); }},
        {"SepetSatirSil", [](P& p, [[maybe_unused]] qint64& size) { p.SepetSatirSil(L(0), I(1), T(2)); }},
        {"SiparisKaydet", [](P& p, [[maybe_unused]] qint64& size) { p.SiparisKaydet(L(0), I(1), I(2), I(3), T(4), I(5), I(6)); }},
        {"SiparisAyrintisi2", [](P& p, [[maybe_unused]] qint64& size) { p.SiparisAyrintisi2(I(0), I(1)); }},
        {"FaturaGetir", [](P& p, [[maybe_unused]] qint64& size) { p.FaturaGetir(I(0), I(1)); }},
        {"FaturaAltGetir", [](P& p, [[maybe_unused]] qint64& size) { p.FaturaAltGetir(I(0)); }},
        {"Tahsilat", [](P& p, [[maybe_unused]] qint64& size) { p.Tahsilat(I(0)); }},
        {"SanalposSiranoVer", [](P& p, [[maybe_unused]] qint64& size) { p.SanalposSiranoVer(I(0)); }},
        {"BakiyeDuzenle", [](P& p, [[maybe_unused]] qint64& size) { p.BakiyeDuzenle(L(0), I(1), I(2), I(3), D(4), D(5), T(6)); }},
        {"BakiyeDegistir", [](P& p, [[maybe_unused]] qint64& size) { p.BakiyeDegistir(L(0), I(1), I(2), I(3), D(4), D(5), T(6)); }},
        {"BakiyeFiyatDegistir", [](P& p, [[maybe_unused]] qint64& size) { p.BakiyeFiyatDegistir(L(0), I(1), I(2), I(3), D(4), D(5), T(6), D(7), D(8)); }},
        {"SiparisAytintisiDip", [](P& p, [[maybe_unused]] qint64& size) { p.SiparisAytintisiDip(I(0), I(1)); }},
        {"CariAra", [](P& p, [[maybe_unused]] qint64& size) { p.CariAra(L(0), T(1)); }},
        {"SepetSayisi", [](P& p, [[maybe_unused]] qint64& size) { p.SepetSayisi(L(0)); }},
        {"TusSonuclariVer", [](P& p, [[maybe_unused]] qint64& size) { p.TusSonuclariVer(L(0)); }},
        {"CariSepetVer", [](P& p, [[maybe_unused]] qint64& size) { p.CariSepetVer(L(0), I(1)); }},
        {"KayanYaziGetir", [](P& p, [[maybe_unused]] qint64& size) { p.KayanYaziGetir(); }},
        {"BannerResimVer", [](P& p, [[maybe_unused]] qint64& size) { p.BannerResimVer(size); }},
        {"BannerResimVer2", [](P& p, [[maybe_unused]] qint64& size) { p.BannerResimVer2(size); }},
        {"BannerResimVer3", [](P& p, [[maybe_unused]] qint64& size) { p.BannerResimVer3(size); }},
        {"RaporGetir", [](P& p, [[maybe_unused]] qint64& size) { p.RaporGetir(I(0), I(1), I(2), I(3), T(4), D(5), D(6), size); }},
        {"BalonGetir", [](P& p, [[maybe_unused]] qint64& size) { p.BalonGetir(L(0)); }},
        {"TumSiparislerVer", [](P& p, [[maybe_unused]] qint64& size) { p.TumSiparislerVer(I(0), I(1)); }},
        {"SepetSecimGuncelle", [](P& p, [[maybe_unused]] qint64& size) { p.SepetSecimGuncelle(I(0), I(1)); }},
        {"MailGonserCari", [](P& p, [[maybe_unused]] qint64& size) { p.MailGonserCari(T(0), T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8), T(9), T(10), T(11), T(12), T(13), T(14), T(15)); }},
        {"MailGonserCariNormal", [](P& p, [[maybe_unused]] qint64& size) { p.MailGonserCariNormal(T(0), T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8), T(9), T(10), T(11), T(12), T(13), T(14), T(15), T(16)); }},
        {"MobilCariBilgisiGetir", [](P& p, [[maybe_unused]] qint64& size) { p.MobilCariBilgisiGetir(I(0), T(1)); }},
        {"AcilisReklamAdet", [](P& p, [[maybe_unused]] qint64& size) { p.AcilisReklamAdet(); }},
        {"AcilisREklamVer", [](P& p, [[maybe_unused]] qint64& size) { p.AcilisREklamVer(I(0)); }},
        {"AcilisEkranlarVer2", [](P& p, [[maybe_unused]] qint64& size) { p.AcilisEkranlarVer2(); }},
        {"RaporAlinanSiparisler", [](P& p, [[maybe_unused]] qint64& size) { p.RaporAlinanSiparisler(L(0), D(1), D(2)); }},
        {"RaporEnCokSatilanStoklar", [](P& p, [[maybe_unused]] qint64& size) { p.RaporEnCokSatilanStoklar(L(0), D(1), D(2)); }},
        {"CariVadeGunGecmismiBul", [](P& p, [[maybe_unused]] qint64& size) { p.CariVadeGunGecmismiBul(I(0)); }},
        {"StokHareketVer", [](P& p, [[maybe_unused]] qint64& size) { p.StokHareketVer(I(0), I(1)); }},
};

// Opens the connection at once, since a proxy refuses a closed one; the log is shared with the
// factory so the test can read what its transports recorded.
struct Fixture {
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    RemoteConnection connection{RecordingFactory(log)};
    Fixture() {
        connection.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        connection.Open();
    }
};
} // namespace

class TestProxy final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyMethodSendsItsArgumentsInDeclaredOrder() {
        Fixture f;
        QSet<QByteArray> keys;
        QSet<QString> called;
        for (const ProxyCall& c : kCalls) {
            // A fresh proxy per method, so no call leans on state left by another.
            P proxy(f.connection);
            // size starts at -1, so an out parameter the proxy fails to set misses the 3 that
            // CannedReply puts in its X-Out- header.
            qint64 size = -1;
            c.call(proxy, size);
            const RecordedRequest& req = f.log->requests.back();
            const MethodSpec* m = FindMethod(QLatin1String(c.method));
            QVERIFY(m);
            called.insert(QLatin1String(c.method));
            QCOMPARE(req.path, QStringLiteral("/datasnap/TServerMethods1/") + QLatin1String(c.method));
            const QJsonArray params = req.body.value("params").toArray();
            // The JSON array carries input parameters only; out parameters come back through
            // headers and are checked via size.
            QCOMPARE(params.size(), m->inputCount());
            // i counts only input parameters, so it is both the array index and the helper index
            // used in kCalls.
            int i = 0;
            for (const ParamSpec& p : m->params) {
                if (p.out) {
                    QCOMPARE(size, qint64(3));
                    continue;
                }
                const QJsonValue v = params.at(i);
                const QByteArray where = QByteArray(c.method) + " parameter " + p.name;
                switch (p.type) {
                case ParamType::Integer:
                    // JSON numbers are doubles, so isDouble holds for integers as well.
                    QVERIFY2(v.isDouble() && v.toInt() == I(i), where);
                    break;
                case ParamType::Double:
                    QVERIFY2(v.isDouble() && v.toDouble() == D(i), where);
                    break;
                case ParamType::Text:
                    QVERIFY2(v.isString() && v.toString() == T(i), where);
                    break;
                case ParamType::LoginRecord:
                    // A record is sent as an object naming its type, with its fields nested under
                    // "fields".
                    QVERIFY2(v.toObject().value("type").toString() ==
                                 QLatin1String("baglantiu.TSonucBilgisi"),
                             where);
                    QVERIFY2(v.toObject().value("fields").toObject().value("FCARINO").toInt() == I(i), where);
                    break;
                // Any other parameter type fails, naming the method and parameter.
                default:
                    QFAIL(where.constData());
                }
                ++i;
            }
            const QByteArray key = req.header("Idempotency-Key");
            // The key must parse as a UUID.
            QVERIFY(!QUuid::fromString(QLatin1String(key)).isNull());
            keys.insert(key);
            const bool table = m->result == ResultKind::DataPacket || m->result == ResultKind::Reader;
            // Only DataPacket and Reader methods offer the table media types; contains also
            // matches the compact variant.
            QCOMPARE(req.header("Accept").contains("application/x-nervalo-table"), table);
        }
        QCOMPARE(called.size(), 49);
        // A set drops duplicates, so 49 distinct keys show no key was reused.
        QCOMPARE(keys.size(), 49); // a fresh key per call
    }

    // Tables are asked for compact first, the plain binary form next (what
    // an older server answers), JSON last; a connection can narrow that.
    void tableEncodingsAskedFor_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("accept");
        // Without TableEncoding, all three encodings are offered, compact first.
        QTest::newRow("default") << QString()
                                 << QByteArray(
                                        "application/x-nervalo-table-compact, application/x-nervalo-table, "
                                        "application/json");
        QTest::newRow("plain binary")
            << "binary" << QByteArray("application/x-nervalo-table, application/json");
        QTest::newRow("json") << "json" << QByteArray("application/json");
    }
    void tableEncodingsAskedFor() {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, accept);
        Fixture f;
        if (!encoding.isEmpty())
            f.connection.SetParam(QStringLiteral("TableEncoding"), encoding);
        P proxy(f.connection);
        proxy.SepetVer2(1);
        QCOMPARE(f.log->requests.back().header("Accept"), accept);
        proxy.SepetSecimGuncelle(1, 1); // no table: JSON only
        QCOMPARE(f.log->requests.back().header("Accept"), QByteArray("application/json"));
    }

    void recordArgumentsAreConsumed() {
        Fixture f;
        P proxy(f.connection);
        auto copy = L(0);
        // Passing ownership into the call empties copy.
        proxy.SepetHepsiniSil(std::move(copy));
        // std::move alone leaves the pointer set; this passes only if the proxy really took the
        // record.
        QVERIFY(!copy);
        // A second call with the spent copy sends no record: callers need a new copy.
        proxy.SepetHepsiniSil(std::move(copy));
        // An empty record pointer goes out as JSON null.
        QVERIFY(f.log->requests.back().body.value("params").toArray().at(0).isNull());
    }

    void proxyNeedsAnOpenConnection() {
        Fixture f;
        // On a closed connection the proxy constructor throws RemoteError with this exact message.
        f.connection.Close();
        try {
            P proxy(f.connection);
            QFAIL("created");
        } catch (const RemoteError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
        }
    }

    void resultsOwnedByTheProxy() {
        Fixture f;
        // Only BuyukGetir gets a custom answer, a marshalled record with Varmi and ADI set; every
        // other method keeps its canned reply.
        f.log->answer = [](const QString& method) {
            if (method == QLatin1String("BuyukGetir")) {
                TSonucBilgisi r;
                r.SetVarmi(true);
                r.SetADI(QStringLiteral("BAYİ"));
                HttpReply reply = CannedReply(method);
                reply.body = "{\"result\":" + QJsonDocument(Marshal(r)).toJson(QJsonDocument::Compact) +
                             ",\"out\":{}}";
                return reply;
            }
            return CannedReply(method);
        };
        P proxy(f.connection);
        // Per the test's name the proxy owns the returned record, so the test does not free it.
        TSonucBilgisi* login = proxy.BuyukGetir(QStringLiteral("X"));
        QVERIFY(login);
        QCOMPARE(login->ADI(), QStringLiteral("BAYİ"));
        // SiparisAytintisiDip's canned reply is a null result, which becomes nullptr.
        QVERIFY(!proxy.SiparisAytintisiDip(1, 2)); // null record → nullptr
        TableReader* reader = proxy.TeslimVer();
        // The canned table has a single row with SIRANO 1, so Next is true once, then false.
        QVERIFY(reader->Next());
        QCOMPARE(reader->Value(reader->ColumnIndex(u"SIRANO")).toInt(), 1);
        QVERIFY(!reader->Next());
        QCOMPARE(proxy.KayanYaziGetir(), QStringLiteral("metin"));
        // The canned Boolean answer is true.
        QCOMPARE(proxy.SiparisKaydet(L(0), 1, 2, 3, QString(), 4, 5), true);
    }

    void serverErrorsCarryClassAndMessage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("what");
        // A 422 with a JSON error object gives "class: message"; a non-JSON 502 gives
        // EProtocolError with status and body; truncated JSON and a string where SepetHepsiniSil
        // expects an Integer give EProtocolError too.
        QTest::newRow("server error")
            << 422 << QByteArray("{\"error\":{\"class\":\"EValidation\",\"message\":\"satır yok\"}}")
            << "EValidation: satır yok";
        QTest::newRow("not our error") << 502 << QByteArray("<html>Bad Gateway</html>")
                                       << "EProtocolError: HTTP 502: <html>Bad Gateway</html>";
        QTest::newRow("broken result")
            << 200 << QByteArray("{\"resu") << "EProtocolError: the answer is not a call result";
        QTest::newRow("wrong result type") << 200 << QByteArray("{\"result\":\"x\",\"out\":{}}")
                                           << "EProtocolError: SepetHepsiniSil answered no Integer";
    }
    void serverErrorsCarryClassAndMessage() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, what);
        Fixture f;
        // Captures status and body by reference; the proxy calls the lambda inside this function,
        // while both are still alive.
        f.log->answer = [&](const QString&) {
            HttpReply r;
            r.status = status;
            r.body = body;
            return r;
        };
        P proxy(f.connection);
        try {
            proxy.SepetHepsiniSil(L(0));
            QFAIL("no error");
        } catch (const RemoteError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), what);
        }
    }

    // Clone copies every parameter, Port 9191 included, but starts closed.
    void cloneIsClosedWithTheSameParameters() {
        Fixture f;
        f.connection.SetParam(QStringLiteral("Port"), QStringLiteral("9191"));
        const auto clone = f.connection.Clone();
        QVERIFY(!clone->Connected());
        QCOMPARE(clone->Params(), f.connection.Params());
        // These values are present though the test never set them.
        QCOMPARE(clone->ConnectionName(), QStringLiteral("DataSnapCONNECTION"));
        QCOMPARE(clone->Param(QStringLiteral("DatasnapContext")), QStringLiteral("datasnap/"));
        QCOMPARE(clone->Param(QStringLiteral("DSProxyPort")), QStringLiteral("8090"));
        QCOMPARE(clone->Param(QStringLiteral("Filters")), QStringLiteral("{}"));
        clone->Open();
        // The clone uses the same factory, so its open is the second one in the shared log after
        // the Fixture's.
        QCOMPARE(f.log->opens, 2);
    }
};

QTEST_GUILESS_MAIN(TestProxy)
#include "test_proxy.moc"

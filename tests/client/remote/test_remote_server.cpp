// The remote layer against the real reference server on a loopback port:
// sign-in record, stock search in both table encodings, the cart round trip
// and server errors arriving as class and message.
#include "common/BaglantiAc.h"
#include "common/DataSetHelpers.h"
#include "protocol/TableSamples.h"
#include "remote/RemoteError.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include "support/TestServer.h"
#include <QProcess>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

// Qt Test runs these private slots in the order they are declared, and the tests after
// signInRecordOfAKnownWorkstation depend on login_ having been filled by it.
class TestRemoteServer final : public QObject {
    Q_OBJECT
    TestServer server_;
    // The one connection opened in initTestCase and shared by every test; the encoding and session
    // tests derive clones from it instead of changing it.
    std::unique_ptr<RemoteConnection> bagc_;
    // Stays empty until signInRecordOfAKnownWorkstation copies the known record into it, so a
    // failure there leaves later calls with an empty record.
    TSonucBilgisi login_;

    // The remote calls take the record as a std::unique_ptr, so each call gets its own heap copy
    // made with Kopyala and login_ itself is never handed over.
    std::unique_ptr<TSonucBilgisi> Copy() const {
        auto copy = std::make_unique<TSonucBilgisi>();
        copy->Kopyala(login_);
        return copy;
    }

private Q_SLOTS:
    // The server must be running before its host and port are read. A failed QVERIFY here fails
    // initTestCase, and Qt Test then runs none of the tests.
    void initTestCase() {
        QVERIFY(server_.start());
        bagc_ = std::make_unique<RemoteConnection>();
        bagc_->SetParam(QStringLiteral("HostName"), server_.host());
        bagc_->SetParam(QStringLiteral("Port"), QString::number(server_.port()));
        bagc_->SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
        QVERIFY(BaglantiAc(*bagc_, 1));
    }

    // A known station yields a record with Varmi true. An unknown one still yields a non-null
    // pointer, and only Varmi reports that nothing was found.
    void signInRecordOfAKnownWorkstation() {
        TServerMethods1Client proxy(*bagc_);
        TSonucBilgisi* known = proxy.BuyukGetir(QStringLiteral("DEMO-BAYI"));
        QVERIFY(known);
        QVERIFY(known->Varmi());
        QCOMPARE(known->ADI(), QStringLiteral("BAYI"));
        QCOMPARE(known->MusteriTipi(), 3);
        QVERIFY(known->CARINO() > 0);
        login_.Kopyala(*known);

        TSonucBilgisi* unknown = proxy.BuyukGetir(QStringLiteral("NO-SUCH-STATION"));
        QVERIFY(unknown);
        QVERIFY(!unknown->Varmi());
    }

    void searchGivesTheSameTableInBothEncodings() {
        // Each search gets its own clone with TableEncoding set before Open, so bagc_ keeps its
        // own encoding.
        auto search = [&](const char* encoding) {
            auto clone = bagc_->Clone();
            clone->SetParam(QStringLiteral("TableEncoding"), QLatin1String(encoding));
            clone->Open();
            TServerMethods1Client proxy(*clone);
            return proxy.StokAraGetir(QStringLiteral("FILTRE"), Copy());
        };
        // JSON is the reference encoding here. An empty string from TableDifference means the two
        // tables match, and the binary and compact results are each compared against JSON.
        const Table binary = search("binary");
        const Table json = search("json");
        QVERIFY(binary.rowCount() > 0);
        QCOMPARE(TableDifference(binary, json), QString());
        QCOMPARE(TableDifference(search("compact"), json), QString());
        QVERIFY(binary.indexOf(u"IND1") >= 0);
        QVERIFY(binary.indexOf(u"STOK_STOKNO") >= 0);

        // Table(binary) constructs a copy of the const table. SayiBicimle gives FIYAT a display
        // format and leaves STOK_STOKNO without one.
        ClientDataSet stok;
        LoadPacket(stok, Table(binary));
        SayiBicimle(stok);
        QCOMPARE(stok.FieldByName(QStringLiteral("FIYAT")).DisplayFormat(), QStringLiteral("#,###,##0.00"));
        QCOMPARE(stok.FieldByName(QStringLiteral("STOK_STOKNO")).DisplayFormat(), QString());
    }

    void cartRoundTrip() {
        TServerMethods1Client proxy(*bagc_);
        const Table found = proxy.StokAraGetir(QStringLiteral("FILTRE"), Copy());
        const Column& stokno = found.column(found.indexOf(u"STOK_STOKNO"));
        const Column& barkod = found.column(found.indexOf(u"BARKOD"));
        const Column& adi = found.column(found.indexOf(u"ADI"));
        // Clearing the cart first lets the counts below be exact whatever earlier runs left in it.
        proxy.SepetHepsiniSil(Copy());
        // This adds the first row of the search result. The quantity 3 passed here is read back
        // below as MIKTAR, and a return of 1 means the line was added.
        QCOMPARE(proxy.SepetEkle2(Copy(), login_.CARINO(), stokno.intAt(0), barkod.textAt(0), adi.textAt(0),
                                  3, 20, 100, 10, login_.Sirano(), 0, 5, 0, 0),
                 1);

        ClientDataSet sepet;
        LoadPacket(sepet, proxy.SepetVer2(login_.CARINO()));
        QCOMPARE(sepet.RecordCount(), 1);
        QCOMPARE(sepet.FieldByName(QStringLiteral("STOKNO")).AsInteger(), stokno.intAt(0));
        QCOMPARE(sepet.FieldByName(QStringLiteral("MIKTAR")).AsInteger(), 3);
        // A new line starts unselected. The dataset is a snapshot, so it has to be reloaded after
        // each change on the server before SeciliVarmi can see the change.
        QVERIFY(!SeciliVarmi(sepet));

        // SIRANO comes from the cart line itself and is the key used below both to select the line
        // and to delete it.
        const int sirano = sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger();
        proxy.SepetSecimGuncelle(sirano, 1);
        LoadPacket(sepet, proxy.SepetVer2(login_.CARINO()));
        QVERIFY(SeciliVarmi(sepet));

        // After this delete, with its reason text, the cart must be empty again.
        QCOMPARE(proxy.SepetSatirSil(Copy(), sirano, QStringLiteral("vazgeçildi")), 1);
        LoadPacket(sepet, proxy.SepetVer2(login_.CARINO()));
        QCOMPARE(sepet.RecordCount(), 0);
    }

    void serverErrorsArriveWithClassAndMessage_data() {
        // The call column picks which faulty request the test body sends: 0, 1 or 2.
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("errorClass");
        QTest::newRow("unknown cart line") << 0 << "EValidation";
        QTest::newRow("blank search") << 1 << "EInvalidParams";
        QTest::newRow("spent login copy") << 2 << "EInvalidParams";
    }
    void serverErrorsArriveWithClassAndMessage() {
        QFETCH(int, call);
        QFETCH(QString, errorClass);
        TServerMethods1Client proxy(*bagc_);
        try {
            if (call == 0)
                proxy.SepetGuncelle2(Copy(), login_.CARINO(), 1, QString(), QString(), 1, 20, 1, 0, 0, 987654,
                                     0, 0, 0);
            else if (call == 1)
                proxy.StokAraGetir(QStringLiteral("   "), Copy());
            else
                proxy.SepetHepsiniSil(nullptr);
            // QFAIL returns from the test instead of throwing, so the catch below does not swallow
            // it.
            QFAIL("no error");
        } catch (const RemoteError& e) {
            QCOMPARE(e.errorClass(), errorClass);
            QVERIFY(!e.message().isEmpty());
        }
        // The same connection keeps working after an error.
        QVERIFY(proxy.BuyukGetir(QStringLiteral("DEMO-BAYI")));
    }

    // The operator ends BAYI's sessions: the next write on a clone signs in
    // again by itself, is sent once more and stored once; wrong credentials
    // in memory let the refusal through as an error.
    void anEndedSessionSignsInAgainSilently() {
        // Runs the server binary named by NERVALO_SERVER_BINARY against the test database to end
        // BAYI's sessions. A failed QVERIFY or QCOMPARE inside this lambda only leaves the lambda,
        // so the failure is recorded but the test goes on.
        const auto revoke = [&] {
            QProcess op;
            op.start(qEnvironmentVariable("NERVALO_SERVER_BINARY"),
                     {QStringLiteral("--database"), server_.database(), QStringLiteral("--revoke-sessions"),
                      QStringLiteral("BAYI")});
            QVERIFY(op.waitForFinished(60000));
            QCOMPARE(op.exitCode(), 0);
        };
        {
            // The braces end the temporary proxy as soon as the call has made sure a session
            // exists.
            TServerMethods1Client(*bagc_).BuyukGetir(QStringLiteral("DEMO-BAYI")); // a session to end
        }
        const QByteArray before = bagc_->Session()->token;
        QVERIFY(!before.isEmpty());
        revoke();

        // The clone is opened after the first revoke, and the cart is read to get the line count.
        // The second revoke means the write below meets an ended session.
        auto clone = bagc_->Clone();
        clone->Open();
        ClientDataSet sepet;
        TServerMethods1Client proxy(*clone);
        LoadPacket(sepet, proxy.SepetVer2(login_.CARINO()));
        const int lines = sepet.RecordCount();
        revoke();
        QCOMPARE(proxy.SepetEkle2(Copy(), login_.CARINO(), 1, QString(), QString(), 1, 20, 1, 0,
                                  login_.Sirano(), 0, 0, 0, 0),
                 1);
        LoadPacket(sepet, proxy.SepetVer2(login_.CARINO()));
        // Exactly one more line proves that the resent write was stored once and not twice.
        QCOMPARE(sepet.RecordCount(), lines + 1);
        QVERIFY(bagc_->Session()->token != before); // the main connection carries the new session too

        // A third revoke, together with a wrong password on the clone, makes the clone's new
        // sign-in fail, and the refusal must surface as EUnauthorized.
        revoke();
        clone->SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("WRONG"));
        try {
            proxy.SepetVer2(login_.CARINO());
            QFAIL("no error");
        } catch (const RemoteError& e) {
            QCOMPARE(e.errorClass(), QStringLiteral("EUnauthorized"));
        }
        // Sets the correct password on bagc_ again after the wrong one was given to the clone.
        bagc_->SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
    }
};

// This generates a main with a QCoreApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRemoteServer)
#include "test_remote_server.moc"

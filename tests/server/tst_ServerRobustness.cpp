// Faults a real deployment meets: a call sent twice with one
// Idempotency-Key, dealers writing at the same time, and the server killed
// in the middle of storing an order.
#include "TestServer.h"
#include "WireClient.h"
#include "support/Missing.h"
#include <QProcess>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <thread>

using namespace nervalo;

namespace {
// One Idempotency-Key header line, in the form Call takes for extra headers.
QList<QByteArray> Key(const QByteArray& key) {
    return {"Idempotency-Key: " + key};
}

// SepetEkle2 arguments for one dealer: carino, stokno and miktar go into their positions, and the
// other values are fixed.
QJsonArray AddLine(int carino, int stokno, int miktar) {
    return {LoginFor(carino), carino, stokno, "", "", miktar, 20, 0.0, 0.0, 1, 0, 0.0, 0.0, 0.0};
}

// SiparisKaydet arguments for one dealer, with fixed values apart from the login and carino.
QJsonArray Order(int carino) {
    return {LoginFor(carino), carino, 1, 1, "", 1, 1};
}
} // namespace

class ServerRobustnessTest final : public QObject {
    Q_OBJECT

private slots:
    // The whole class is skipped when TestServer reports a reason it cannot run; each test then
    // starts its own server.
    void initTestCase() {
        if (const QString missing = TestServer::unavailableReason(); !missing.isEmpty())
            NERVALO_SKIP_MISSING(missing);
    }

    void sameKeyChangesOnceAndAnswersAlike() {
        TestServer server;
        QVERIFY(server.start());
        const int port = server.port();
        // Counts the rows of the dealer's cart as SepetVer2 returns them.
        const auto lines = [&](int carino) { return TableRows(Result(port, "SepetVer2", {carino})).size(); };
        const qsizetype before = lines(5);

        const WireReply first = Call(port, "SepetEkle2", AddLine(5, 7, 2), Key("add-5-7"));
        const WireReply again = Call(port, "SepetEkle2", AddLine(5, 7, 2), Key("add-5-7"));
        QCOMPARE(first.status, 200);
        QCOMPARE(again.status, 200);
        // The replay must match the first answer byte for byte and be marked with
        // idempotent-replayed, while the cart gains one line, not two.
        QCOMPARE(again.body, first.body);
        QCOMPARE(again.headers.value("idempotent-replayed"), QByteArray("true"));
        QCOMPARE(lines(5), before + 1);

        // The same key for another request is refused and changes nothing.
        const WireReply other = Call(port, "SepetEkle2", AddLine(5, 8, 1), Key("add-5-7"));
        // Reusing a key with different arguments (stokno 8 instead of 7) gets 422 EValidation and
        // adds no line.
        QCOMPARE(other.status, 422);
        QCOMPARE(other.errorClass(), QStringLiteral("EValidation"));
        QCOMPARE(lines(5), before + 1);
        // Without a key, or with a new one, the call runs again.
        QCOMPARE(Call(port, "SepetEkle2", AddLine(5, 7, 2)).status, 200);
        QCOMPARE(Call(port, "SepetEkle2", AddLine(5, 7, 2), Key("add-5-7-b")).status, 200);
        QCOMPARE(lines(5), before + 3);

        // An order sent twice is stored once.
        for (const QJsonObject& l : TableRows(Result(port, "SepetVer2", {5})))
            Result(port, "SepetSecimGuncelle", {l.value("SIRANO"), 1});
        const qsizetype orders = TableRows(Result(port, "OncekiSiparisler", {5})).size();
        QCOMPARE(Call(port, "SiparisKaydet", Order(5), Key("order-5")).result(), QJsonValue(true));
        QCOMPARE(Call(port, "SiparisKaydet", Order(5), Key("order-5")).result(), QJsonValue(true));
        // Sent twice under "order-5", the order appears once in OncekiSiparisler.
        QCOMPARE(TableRows(Result(port, "OncekiSiparisler", {5})).size(), orders + 1);

        // A refused call is not stored: once the cause is gone, it runs.
        QCOMPARE(Call(port, "SiparisKaydet", Order(5), Key("order-5-b")).status, 422);
        Result(port, "SepetEkle2", AddLine(5, 9, 1));
        Result(port, "SepetSecimGuncelle",
               {TableRows(Result(port, "SepetVer2", {5})).last().value("SIRANO"), 1});
        QCOMPARE(Call(port, "SiparisKaydet", Order(5), Key("order-5-b")).result(), QJsonValue(true));
        // Once a line is added and marked, the same key succeeds, so the earlier 422 was not kept
        // as the answer for "order-5-b".
        QCOMPARE(TableRows(Result(port, "OncekiSiparisler", {5})).size(), orders + 2);
    }

    // Eight dealers add lines and order at the same time; every line ends
    // up once, in the cart or in exactly one order.
    void concurrentDealersLoseNothing() {
        TestServer server;
        QVERIFY(server.start());
        const int port = server.port();
        constexpr int kDealers = 8;
        constexpr int kLines = 12;
        // IDNO of the first row OncekiSiparisler returns, or 0 when the dealer has no order; only
        // order lines above this number count later.
        const auto lastOrder = [&](int carino) {
            const QList<QJsonObject> orders = TableRows(Result(port, "OncekiSiparisler", {carino}));
            return orders.isEmpty() ? 0 : orders.first().value("IDNO").toInt();
        };
        QList<int> before;
        for (int d = 0; d < kDealers; ++d)
            before << lastOrder(20 + d);
        // Atomic because all eight threads increment it.
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int d = 0; d < kDealers; ++d) {
            // Each thread captures its own carino (20 to 27) by value; port and failures are
            // shared by reference.
            threads.emplace_back([&, carino = 20 + d] {
                for (int i = 0; i < kLines; ++i) {
                    if (Call(port, "SepetEkle2", AddLine(carino, 1 + i, 1 + i % 3)).status != 200)
                        ++failures;
                    // At i == 6, lines for stokno 1 to 7 are in the cart, get marked and are
                    // ordered. The five added afterwards stay in the cart.
                    if (i == kLines / 2) {
                        for (const QJsonObject& l : TableRows(Call(port, "SepetVer2", {carino}).result()))
                            Call(port, "SepetSecimGuncelle", {l.value("SIRANO"), 1});
                        if (Call(port, "SiparisKaydet", Order(carino)).status != 200)
                            ++failures;
                    }
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(failures.load(), 0);
        for (int d = 0; d < kDealers; ++d) {
            const int carino = 20 + d;
            QList<int> items;
            for (const QJsonObject& l : TableRows(Result(port, "SepetVer2", {carino})))
                items << l.value("STOKNO").toInt();
            // Order lines from orders placed before this test, at or below before[d], are left
            // out.
            for (const QJsonObject& l : TableRows(Result(port, "TumSiparislerVer", {carino, 0})))
                if (l.value("IDNO").toInt() > before[d])
                    items << l.value("STOK_STOKNO").toInt();
            // Cart and order lines come back in no common order, so both lists are sorted before
            // the comparison.
            std::sort(items.begin(), items.end());
            QList<int> expected;
            for (int i = 0; i < kLines; ++i)
                expected << 1 + i;
            // Each stock number 1 to 12 exactly once: a lost line or one counted twice both fail.
            QCOMPARE(items, expected);
        }
    }

    // SIGKILL while SiparisKaydet sleeps inside its transaction: after a
    // restart the order is either all there (lines out of the cart) or not
    // at all (cart as before).
    void killedWhileOrderingLeavesAllOrNothing() {
        TestServer server;
        // SiparisKaydet waits 4000 ms inside its transaction, which leaves time to kill the
        // process there.
        QVERIFY(server.start({"--test-delay-ms-in", "SiparisKaydet=4000"}));
        const int port = server.port();
        const QList<QJsonObject> cartBefore = TableRows(Result(port, "SepetVer2", {1}));
        const qsizetype ordersBefore = TableRows(Result(port, "OncekiSiparisler", {1})).size();
        int selected = 0;
        for (const QJsonObject& l : cartBefore)
            selected += l.value("SEC").toInt();
        // Dealer 1 must have marked lines; otherwise an order would change nothing and the test
        // would prove nothing.
        QVERIFY(selected > 0);

        // Its reply is ignored, since the connection dies with the server.
        std::thread caller([port] { Call(port, "SiparisKaydet", Order(1)); });
        const bool midway = server.waitForErrorOutput("SiparisKaydet holds its transaction");
        // The kill and the join come before any check, so the server is gone and the thread joined
        // even when the marker line never arrived; a joinable std::thread destroyed on return
        // would call std::terminate.
        QVERIFY(server.kill());
        caller.join();
        QVERIFY2(midway, "the order never reached the middle of its transaction");

        // The same TestServer restarts over the stored data; its port is read again.
        QVERIFY(server.start());
        const int again = server.port();
        const QList<QJsonObject> cartAfter = TableRows(Result(again, "SepetVer2", {1}));
        const qsizetype ordersAfter = TableRows(Result(again, "OncekiSiparisler", {1})).size();
        // The cart has as many lines as before and the order count is unchanged.
        QCOMPARE(cartAfter.size(), cartBefore.size());
        QCOMPARE(ordersAfter, ordersBefore);

        // The same order, not interrupted, goes through whole.
        QCOMPARE(Result(again, "SiparisKaydet", Order(1)), QJsonValue(true));
        // Exactly the marked lines leave the cart, and the newest order holds that many lines.
        QCOMPARE(TableRows(Result(again, "SepetVer2", {1})).size(), cartBefore.size() - selected);
        const int idno = TableRows(Result(again, "OncekiSiparisler", {1})).first().value("IDNO").toInt();
        QCOMPARE(TableRows(Result(again, "SiparisAyrintisi2", {1, idno})).size(), selected);
    }
};

QTEST_GUILESS_MAIN(ServerRobustnessTest)
#include "tst_ServerRobustness.moc"

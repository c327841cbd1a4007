// The server's methods as the client's windows use them, over HTTP against
// the demo data: a dealer's order from search to backorder changes, the
// account documents, the staff's board and reports, promotions, pictures
// and the web pages.
#include "TestServer.h"
#include "WireClient.h"
#include "codec/Wire.h"
#include "support/Missing.h"
#include <QImage>
#include <QtTest>
#include <cmath>

using namespace nervalo;

namespace {
double Sum(const QList<QJsonObject>& rows, const char* column) {
    double sum = 0;
    for (const QJsonObject& r : rows)
        sum += r.value(QLatin1String(column)).toDouble();
    return sum;
}

// Returns the first row whose column equals the value under QJsonValue equality, so the number 1
// and the string "1" do not match. An empty object means no row matched, and callers test for that
// with isEmpty().
QJsonObject Row(const QList<QJsonObject>& rows, const char* column, const QJsonValue& value) {
    for (const QJsonObject& r : rows)
        if (r.value(QLatin1String(column)) == value)
            return r;
    return {};
}

// A failed decode leaves a null image, which the tests check with isNull(). A null format lets Qt
// detect the format from the bytes.
QImage Decode(const QByteArray& bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes, format);
    return image;
}
} // namespace

// All test functions share the one server and its data, and QtTest runs them in declaration order.
class ServerFlowsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The whole case is skipped, not failed, when the server cannot run here.
        if (const QString missing = TestServer::unavailableReason(); !missing.isEmpty())
            NERVALO_SKIP_MISSING(missing);
        QVERIFY(server_.start());
        // The port is kept once so every call below reaches the same server.
        port_ = server_.port();
    }

    // Search → add → select → order → previous orders → lines and footer →
    // backorders → change and close a backorder.
    void dealerOrdersFromSearchToBackorder() {
        // The signed-in object is passed whole as the first parameter of dealer calls, and its
        // "fields" supply the account number and FSirano.
        const QJsonObject dealer = SignIn(port_, "DEMO-BAYI");
        const int carino = dealer["fields"]["FCARINO"].toInt();
        // The cart is fetched again on each call, so every count reflects the server's state at
        // that moment.
        const auto cart = [&] { return TableRows(Result(port_, "SepetVer2", {carino})); };
        // Every line already in the cart is deselected (0), so the order placed below takes only
        // the two lines added here.
        for (const QJsonObject& line : cart())
            QCOMPARE(Result(port_, "SepetSecimGuncelle", {line.value("SIRANO"), 0}), QJsonValue());
        // This is the number of lines that were in the cart before the test added any.
        const int untouched = static_cast<int>(cart().size());

        // Two different hits are needed so that the order has two distinct lines.
        const QList<QJsonObject> found = TableRows(Result(port_, "StokAraGetir", {"FREN BALATASI", dealer}));
        QVERIFY(found.size() >= 2);
        // The quantity is 3 + i, which gives 3 and 4, so the two lines differ. Each add must
        // answer 1.
        for (int i = 0; i < 2; ++i) {
            const QJsonObject& item = found[i];
            QCOMPARE(Result(port_, "SepetEkle2",
                            {dealer, carino, item.value("STOK_STOKNO"), item.value("BARKOD"),
                             item.value("ADI"), 3 + i, item.value("KDV"), item.value("FIYAT"),
                             item.value("IND1"), dealer["fields"]["FSirano"], item.value("K"),
                             item.value("IND2"), item.value("IND3"), item.value("IND4")}),
                     QJsonValue(1));
        }
        QList<QJsonObject> lines = cart();
        QCOMPARE(lines.size(), untouched + 2);
        // The test relies on the new lines coming after the older ones in the cart, so
        // mid(untouched) yields just the two added lines.
        const QList<QJsonObject> added = lines.mid(untouched);
        // Only the new lines are selected (1), and only selected lines should become the order.
        for (const QJsonObject& line : added)
            Result(port_, "SepetSecimGuncelle", {line.value("SIRANO"), 1});

        const QList<QJsonObject> kinds = TableRows(Result(port_, "TeslimVer", {}));
        const QList<QJsonObject> types = TableRows(Result(port_, "KargoVer", {}));
        QVERIFY(kinds.size() >= 2 && !types.isEmpty());
        // The carrier list depends on the cargo type, so it is asked for with the first type's ID.
        const QList<QJsonObject> carriers = TableRows(Result(port_, "KargolarVer", {types[0].value("ID")}));
        QVERIFY(!carriers.isEmpty());
        // The column names are compared in order.
        QCOMPARE(TableColumns(Result(port_, "KargolarVer", {types[0].value("ID")})),
                 (QStringList{"SIRANO", "ADI", "UYARI"}));
        // The second delivery kind is used, which is why at least two kinds are required above.
        QCOMPARE(Result(port_, "SiparisKaydet",
                        {dealer, carino, kinds[1].value("ID"), types[0].value("ID"), "Acil lütfen",
                         dealer["fields"]["FSirano"], carriers[0].value("SIRANO")}),
                 QJsonValue(true));

        // Exactly the selected lines left the cart.
        lines = cart();
        // The cart returns to its size before the adds because only the selected lines moved into
        // the order.
        QCOMPARE(lines.size(), untouched);
        for (const QJsonObject& line : added)
            QVERIFY(Row(lines, "SIRANO", line.value("SIRANO")).isEmpty());

        // The test takes the first previous order as the one just placed, so the list must start
        // with it.
        const QList<QJsonObject> orders = TableRows(Result(port_, "OncekiSiparisler", {carino}));
        const QJsonObject order = orders.first();
        QCOMPARE(order.value("DURUM").toString(), QStringLiteral("Alındı"));
        QCOMPARE(order.value("VERENINNOTU").toString(), QStringLiteral("Acil lütfen"));
        const int idno = order.value("IDNO").toInt();
        // The IDNO of that order keys both its lines and its footer.
        const QList<QJsonObject> orderLines = TableRows(Result(port_, "SiparisAyrintisi2", {carino, idno}));
        QCOMPARE(orderLines.size(), 2);
        for (const QJsonObject& line : added) {
            const QJsonObject ordered = Row(orderLines, "SIRANO", line.value("SIRANO"));
            QCOMPARE(ordered.value("MIKTAR"), line.value("MIKTAR"));
            QCOMPARE(ordered.value("NETTUTAR"), line.value("NETTUTAR"));
            // Nothing has been delivered yet, so the remaining quantity equals the ordered
            // quantity.
            QCOMPARE(ordered.value("KALAN"), line.value("MIKTAR"));
            QCOMPARE(ordered.value("TESLIMEDILEN").toInt(), 0);
        }
        // The header totals must equal the sums of the line totals exactly, compared as doubles.
        QCOMPARE(order.value("TUTAR").toDouble(), Sum(orderLines, "TUTAR"));
        QCOMPARE(order.value("NETTUTAR").toDouble(), Sum(orderLines, "NETTUTAR"));

        // This call takes 0 in the first parameter, where the other detail call takes the account
        // number.
        const QJsonObject footer = Result(port_, "SiparisAytintisiDip", {0, idno})["fields"].toObject();
        QCOMPARE(footer.value("FDurumu").toString(), QStringLiteral("Alındı"));
        QCOMPARE(footer.value("FSizinMesaj").toString(), QStringLiteral("Acil lütfen"));
        QCOMPARE(footer.value("FTeslimCinsi").toString(), kinds[1].value("ADI").toString());
        QCOMPARE(footer.value("FKargoCinsi").toString(), types[0].value("ADI").toString());
        QCOMPARE(footer.value("FKargo").toString(), carriers[0].value("ADI").toString());
        QCOMPARE(footer.value("FVeren").toString(), QStringLiteral("BAYI"));

        // Backorders: change the first line's open quantity, close the second.
        const auto backorder = [&](const QJsonValue& sirano) {
            return Row(TableRows(Result(port_, "BakiyelerVer2", {carino})), "SIRANO", sirano);
        };
        const QJsonObject first = backorder(added[0].value("SIRANO"));
        const QJsonObject second = backorder(added[1].value("SIRANO"));
        // Before any change, the open quantity is the whole ordered quantity.
        QCOMPARE(first.value("KALAN"), first.value("MIKTAR"));
        // The two 1s set both the quantity and the remaining quantity to 1.
        QCOMPARE(Result(port_, "BakiyeDegistir",
                        {dealer, first.value("STOK_STOKNO"), first.value("SIRANO"), first.value("STOKHAR_NO"),
                         1, 1, first.value("BARKOD")}),
                 QJsonValue(1));
        const QJsonObject changed = backorder(first.value("SIRANO"));
        QCOMPARE(changed.value("KALAN").toInt(), 1);
        QCOMPARE(changed.value("MIKTAR").toInt(), 1);
        // With a quantity of 1, the net total equals the net unit price.
        QCOMPARE(changed.value("NETTUTAR").toDouble(), changed.value("NETBIRIMFIYAT").toDouble());
        // Passing the line's own quantity and remaining closes it: afterwards it has left the
        // backorder list and shows KALAN 0 among all orders.
        QCOMPARE(
            Result(port_, "BakiyeDuzenle",
                   {dealer, second.value("STOK_STOKNO"), second.value("SIRANO"), second.value("STOKHAR_NO"),
                    second.value("MIKTAR"), second.value("KALAN"), second.value("BARKOD")}),
            QJsonValue(1));
        QVERIFY(backorder(second.value("SIRANO")).isEmpty());
        // With 0 as the second parameter, TumSiparislerVer lists every line of the account. With a
        // stock number it lists only that item's lines, as checked next.
        const QJsonObject closed =
            Row(TableRows(Result(port_, "TumSiparislerVer", {carino, 0})), "SIRANO", second.value("SIRANO"));
        QCOMPARE(closed.value("KALAN").toInt(), 0);
        const QList<QJsonObject> ofItem =
            TableRows(Result(port_, "TumSiparislerVer", {carino, first.value("STOK_STOKNO")}));
        QVERIFY(!ofItem.isEmpty());
        for (const QJsonObject& line : ofItem)
            QCOMPARE(line.value("STOK_STOKNO"), first.value("STOK_STOKNO"));

        // A price change is a manager's; the dealer is refused.
        const QJsonArray priceChange{dealer, 0, first.value("SIRANO"), first.value("STOKHAR_NO"),
                                     1,      1, first.value("BARKOD"), 80.0,
                                     10.0};
        // Call returns the raw reply so the status can be checked, whereas Result yields only the
        // result value.
        QCOMPARE(Call(port_, "BakiyeFiyatDegistir", priceChange).status, 403); // a manager's right only
        // Only the login in slot 0 is replaced. Signing in as the manager with the dealer's
        // account number lets the manager act on that account.
        QJsonArray byManager = priceChange;
        byManager[0] = SignIn(port_, "DEMO-MUDUR", carino);
        QCOMPARE(Result(port_, "BakiyeFiyatDegistir", byManager), QJsonValue(1));
        const QJsonObject repriced = backorder(first.value("SIRANO"));
        // The new price is 80 with a discount of 10, so the net unit price is 80 × (1 − 10/100) =
        // 72. ILKFIYAT keeps the price from before the change, and the discount shows as the text
        // "10".
        QCOMPARE(repriced.value("BIRIMFIYAT").toDouble(), 80.0);
        QCOMPARE(repriced.value("ILKFIYAT"), first.value("BIRIMFIYAT"));
        QCOMPARE(repriced.value("NETBIRIMFIYAT").toDouble(), 72.0);
        QCOMPARE(repriced.value("INDIRIMYAZI").toString(), QStringLiteral("10"));
    }

    // Statement → invoice → collection → card-payment receipt.
    void statementLeadsToItsDocuments() {
        // This reads the statement of account 1.
        const QList<QJsonObject> rows = TableRows(Result(port_, "CariEkstreVer", {1}));
        QStringList kinds;
        for (const QJsonObject& r : rows)
            kinds << r.value("TURADI").toString();
        // Each of these four document kinds must appear at least once in the statement.
        for (const char* kind : {"Satış Faturası", "Satış İade Faturası", "Tahsilat", "Tediye"})
            QVERIFY2(kinds.contains(QString::fromUtf8(kind)), kind);
        int receipts = 0;
        for (const QJsonObject& r : rows) {
            const int idno = r.value("IDNO").toInt();
            // A row whose kind contains "Fatura" is checked as an invoice. Every other row is
            // checked as a collection.
            if (r.value("TURADI").toString().contains(QLatin1String("Fatura"))) {
                const QList<QJsonObject> lines = TableRows(Result(port_, "FaturaGetir", {1, idno}));
                QVERIFY(!lines.isEmpty());
                QCOMPARE(lines[0].value("EVRAKNO"), r.value("EVRAK"));
                QCOMPARE(lines[0].value("STOKHAR_HAREKETTIPI2"), r.value("TURADI"));
                // value(0) yields an empty object when there are no rows, so the comparisons below
                // then fail rather than crash.
                const QJsonObject totals = TableRows(Result(port_, "FaturaAltGetir", {idno})).value(0);
                // The statement amount is taken as BORC plus ALACAK, so it counts on whichever
                // side it was booked.
                QCOMPARE(totals.value("KDVDAHIL").toDouble(),
                         r.value("BORC").toDouble() + r.value("ALACAK").toDouble());
                // TOPLAM is the line sum rounded to cents. For example, a sum of 100.004 becomes
                // round(10000.4) / 100 = 100.00.
                QCOMPARE(totals.value("TOPLAM").toDouble(),
                         std::round(Sum(lines, "STOKHAR_TLTUTAR") * 100) / 100);
                // MATRAH is TOPLAM minus TOPLAMINDIRIM, rounded to cents in the same way.
                QCOMPARE(totals.value("MATRAH").toDouble(),
                         std::round(
                             (totals.value("TOPLAM").toDouble() - totals.value("TOPLAMINDIRIM").toDouble()) *
                             100) /
                             100);
                continue;
            }
            // A statement row that is not an invoice is looked up by its IDNO as a collection.
            const QJsonObject collection = TableRows(Result(port_, "Tahsilat", {idno})).value(0);
            QCOMPARE(collection.value("Türü"), r.value("TURADI"));
            QCOMPARE(collection.value("Tutar").toDouble(),
                     r.value("BORC").toDouble() + r.value("ALACAK").toDouble());
            // A payment number above 0 must appear exactly when the collection's kind is the card
            // kind, no more and no less often.
            const int payment = Result(port_, "SanalposSiranoVer", {idno}).toInt();
            QCOMPARE(payment > 0, collection.value("Cins").toString() == QStringLiteral("Kredi Kartı"));
            if (payment > 0) {
                const WireReply pdf = Call(port_, "SAnalPosPdfVer", {payment});
                QCOMPARE(pdf.status, 200);
                QVERIFY(pdf.body.startsWith("%PDF-"));
                QVERIFY(pdf.body.contains("DejaVu")); // a font with every Turkish letter
                // The length header must match the PDF body byte for byte.
                QCOMPARE(pdf.headers.value("x-out-boy").toLongLong(), pdf.body.size());
                ++receipts;
            }
        }
        // The demo data must contain at least one card payment, or the receipt path would go
        // untested.
        QVERIFY(receipts > 0);
        QVERIFY(
            Result(port_, "CariVadeGunGecmismiBul", {1}).toString().contains(QStringLiteral("gün geçmiş")));
    }

    // This follows the first invoice line back to its item, by searching on the line's barcode,
    // then looks for a movement of that item with the same document number.
    void itemMovementsAreItsInvoiceLines() {
        const QList<QJsonObject> rows = TableRows(Result(port_, "CariEkstreVer", {1}));
        const QJsonObject invoice = Row(rows, "TURADI", QStringLiteral("Satış Faturası"));
        const QJsonObject line = TableRows(Result(port_, "FaturaGetir", {1, invoice.value("IDNO")})).value(0);
        const QJsonObject item =
            TableRows(Result(port_, "StokAraGetir", {line.value("BARKOD"), LoginFor(1)})).value(0);
        const QList<QJsonObject> moves =
            TableRows(Result(port_, "StokHareketVer", {1, item.value("STOK_STOKNO")}));
        const QString number = line.value("EVRAKNO").toString();
        bool seen = false;
        // The document number is rebuilt as the series followed by the sequence number. For
        // example, "A" and 12 give "A12"; QString::number writes no leading zeros.
        for (const QJsonObject& m : moves)
            seen = seen ||
                   m.value("EVRAKSERI").toString() + QString::number(m.value("EVRAKSIRA").toInt()) == number;
        QVERIFY(seen);
        // For account 2 and item 1, the movement table must carry the KDVDAHILTUTAR column.
        QVERIFY(TableColumns(Result(port_, "StokHareketVer", {2, 1})).contains("KDVDAHILTUTAR"));
    }

    // The stage counters agree with the customer lists by stage; each
    // representative sees his own customers, the manager all.
    void staffBoardAgreesWithTheOrders() {
        const QJsonObject manager = SignIn(port_, "DEMO-MUDUR");
        const QJsonObject representative = SignIn(port_, "DEMO-TEMSILCI");
        const QJsonObject counts = Result(port_, "TusSonuclariVer", {manager})["fields"].toObject();
        // Each stage number is passed to CariSepetVer, its count field is read from
        // TusSonuclariVer, and the named column is summed over that stage's customer list. Stage 7
        // has no column, so only its list being non-empty is checked.
        const struct {
            int stage;
            const char* field;
            const char* column;
        } stages[] = {{2, "FAlindi", "ALINDI"},         {3, "FOnaylandi", "ONAYLANDI"},
                      {4, "FGoruldu", "GORULDU"},       {5, "FParcaliHazirlandi", "PARCALIHAZIRLANDI"},
                      {6, "FHazirlandi", "HAZIRLANDI"}, {7, "FSevkEdildi", nullptr}};
        for (const auto& s : stages) {
            const QList<QJsonObject> customers = TableRows(Result(port_, "CariSepetVer", {manager, s.stage}));
            QVERIFY2(!customers.isEmpty(), s.field);
            if (s.column)
                QCOMPARE(Sum(customers, s.column), counts.value(QLatin1String(s.field)).toDouble());
        }
        // Stage 1 lists customers who have a cart. SepetSayisi must equal the number of such
        // customers, and each must show a positive SEPET.
        const QList<QJsonObject> withCart = TableRows(Result(port_, "CariSepetVer", {manager, 1}));
        QCOMPARE(Result(port_, "SepetSayisi", {manager}).toInt(), withCart.size());
        for (const QJsonObject& c : withCart)
            QVERIFY(c.value("SEPET").toInt() > 0);

        // An empty search text lists every customer the caller may see.
        const QList<QJsonObject> all = TableRows(Result(port_, "CariAra", {manager, ""}));
        const QList<QJsonObject> own = TableRows(Result(port_, "CariAra", {representative, ""}));
        QVERIFY(all.size() >= 30);
        // The representative sees a strict subset of the manager's customers, and every row must
        // carry his own FSaticiAdi.
        QVERIFY(!own.isEmpty() && own.size() < all.size());
        for (const QJsonObject& c : own)
            QCOMPARE(c.value("SATICISI").toString(), representative["fields"]["FSaticiAdi"].toString());
        // The text has spaces around it and is in lower case, yet every hit must contain the
        // upper-case word in its name.
        const QList<QJsonObject> found = TableRows(Result(port_, "CariAra", {manager, "  anadolu ankara "}));
        QVERIFY(!found.isEmpty());
        for (const QJsonObject& c : found)
            QVERIFY(c.value("CARIADI").toString().contains(QStringLiteral("ANADOLU")));
        const QList<QJsonObject> dealerView =
            TableRows(Result(port_, "CariAra", {SignIn(port_, "DEMO-BAYI"), ""}));
        // The dealer sees exactly one customer.
        QCOMPARE(dealerView.size(), 1);
    }

    void reportsAreRenderedFromTheOrders() {
        const QJsonObject manager = SignIn(port_, "DEMO-MUDUR");
        // The current time is converted to an OLE date, which counts in days. floor() drops the
        // time of day, so today − 200 reaches back 200 days.
        const double today = std::floor(ToOleDate(QDateTime::currentDateTime()));
        // Each argument set must give a 200 reply with a PDF body whose x-out-size header equals
        // the body length.
        for (const QJsonArray& args :
             {QJsonArray{6, 6, 4, 1, "AHMET YILMAZ", today, today}, QJsonArray{6, 6, 4, 0, ".", today, today},
              QJsonArray{7, 7, 4, 1, "AHMET YILMAZ", today - 200, today}}) {
            const WireReply pdf = Call(port_, "RaporGetir", args);
            QCOMPARE(pdf.status, 200);
            QVERIFY(pdf.body.startsWith("%PDF-"));
            QCOMPARE(pdf.headers.value("x-out-size").toLongLong(), pdf.body.size());
        }
        const QJsonValue received = Result(port_, "RaporAlinanSiparisler", {manager, today - 200, today});
        const QJsonArray columns = received["columns"].toArray();
        // The column metadata must type IDNO as float and the fourth column as date.
        QCOMPARE(columns.at(1)["name"].toString(), QStringLiteral("IDNO"));
        QCOMPARE(columns.at(1)["type"].toString(), QStringLiteral("float"));
        QCOMPARE(columns.at(3)["type"].toString(), QStringLiteral("date"));
        QVERIFY(!TableRows(received).isEmpty());
        const QList<QJsonObject> sold =
            TableRows(Result(port_, "RaporEnCokSatilanStoklar", {manager, today - 200, today}));
        QVERIFY(!sold.isEmpty());
        // The best-selling list must be sorted by MIKTAR, largest first; equal neighbours are
        // allowed.
        for (int i = 1; i < sold.size(); ++i)
            QVERIFY(sold[i - 1].value("MIKTAR").toDouble() >= sold[i].value("MIKTAR").toDouble());
        // A range lying wholly in the future must give no received orders.
        QVERIFY(
            TableRows(Result(port_, "RaporAlinanSiparisler", {manager, today + 10, today + 20})).isEmpty());
    }

    void newAndCampaignListsCarryTheirPrices() {
        const QList<QJsonObject> fresh = TableRows(Result(port_, "YenilerVer2", {1}));
        QVERIFY(!fresh.isEmpty());
        // Every item in the new list carries Y = 1.
        for (const QJsonObject& r : fresh)
            QCOMPARE(r.value("Y").toInt(), 1);
        const QList<QJsonObject> campaign = TableRows(Result(port_, "KampanyaliVer2", {1, 3}));
        QVERIFY(!campaign.isEmpty());
        for (const QJsonObject& r : campaign) {
            // Every campaign row has K = 1. Its price is the campaign price, its old price is the
            // first list price, and its discount is positive.
            QCOMPARE(r.value("K").toInt(), 1);
            QCOMPARE(r.value("FIYAT"), r.value("KAMPFIYAT"));
            QCOMPARE(r.value("ESKIFIYAT"), r.value("LISTEFIYAT1"));
            QVERIFY(r.value("INDIRIM").toDouble() > 0);
        }
        // User type 4 (BAYI4, account 2) gets no campaign terms, whatever type the call names.
        QVERIFY(TableRows(Result(port_, "KampanyaliVer2", {2, 2},
                                 {"Authorization: Bearer " + SessionOf(port_, QStringLiteral("BAYI4"))}))
                    .isEmpty());
        // BalonGetir for account 2 must give one row. Its SEPET matches account 2's cart size, and
        // its YENI and KAMPANYA match the sizes of the lists read above.
        const QList<QJsonObject> balloons = TableRows(Result(port_, "BalonGetir", {LoginFor(2)}));
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons[0].value("SEPET").toInt(), TableRows(Result(port_, "SepetVer2", {2})).size());
        QCOMPARE(balloons[0].value("YENI").toInt(), fresh.size());
        QCOMPARE(balloons[0].value("KAMPANYA").toInt(), campaign.size());
    }

    void announcementsAdvertisementsAndBanners() {
        // Each screen's fields hold a search key in FArama and an optional hex-encoded picture in
        // FResim. The picture's format is detected from its bytes.
        const QJsonArray screens = Result(port_, "AcilisEkranlarVer2", {})["fields"]["FEkranlar"].toArray();
        QVERIFY(screens.size() >= 3);
        QStringList keys;
        for (const QJsonValue& s : screens) {
            keys << s["fields"]["FArama"].toString();
            const QString hex = s["fields"]["FResim"].toString();
            if (!hex.isEmpty())
                QVERIFY(!Decode(QByteArray::fromHex(hex.toLatin1()), nullptr).isNull());
        }
        // The search keys must include both marker strings.
        QVERIFY(keys.contains("#KAMPANYA#") && keys.contains(QStringLiteral("#YENİ#")));

        // Valid advertisement indices run from 0 to ads − 1, and each picture there must decode as
        // JPEG.
        const int ads = Result(port_, "AcilisReklamAdet", {}).toInt();
        QVERIFY(ads >= 2);
        for (int i = 0; i < ads; ++i) {
            const QJsonObject ad = Result(port_, "AcilisREklamVer", {i})["fields"].toObject();
            QVERIFY(!ad.value("FBaslik").toString().isEmpty());
            QVERIFY(!Decode(QByteArray::fromHex(ad.value("FResim").toString().toLatin1()), "JPEG").isNull());
        }
        // The index equal to the count is past the end and must be refused with 422.
        QCOMPARE(Call(port_, "AcilisREklamVer", {ads}).status, 422);

        // Each banner method is paired with the format its bytes must decode as.
        const struct {
            const char* method;
            const char* format;
        } banners[] = {{"BannerResimVer", "GIF"}, {"BannerResimVer2", "GIF"}, {"BannerResimVer3", "BMP"}};
        for (const auto& b : banners) {
            const WireReply reply = Call(port_, QLatin1String(b.method), {});
            QCOMPARE(reply.headers.value("x-out-size").toLongLong(), reply.body.size());
            QVERIFY2(!Decode(reply.body, b.format).isNull(), b.method);
        }
        // The first banner must decode to exactly 409 × 100 pixels.
        QCOMPARE(Decode(Call(port_, "BannerResimVer", {}).body, "GIF").size(), QSize(409, 100));
        // The text from KayanYaziGetir must carry HTML bold markup.
        QVERIFY(Result(port_, "KayanYaziGetir", {}).toString().contains(QLatin1String("<b>")));
    }

    void itemPicturesOverTheMethodAndTheWeb() {
        // The search must find one item with a picture (RESIM 1) and one without (RESIM 0).
        const QList<QJsonObject> items = TableRows(Result(port_, "StokAraGetir", {"FILTRE", LoginFor(1)}));
        const QJsonObject with = Row(items, "RESIM", 1);
        const QJsonObject without = Row(items, "RESIM", 0);
        QVERIFY(!with.isEmpty() && !without.isEmpty());
        const WireReply picture = Call(port_, "ResimVer5", {with.value("STOK_STOKNO")});
        // With a picture, the length header equals the body and the bytes decode as JPEG. Without
        // one, the header is "0" and the body is empty.
        QCOMPARE(picture.headers.value("x-out-boy").toLongLong(), picture.body.size());
        QVERIFY(!Decode(picture.body, "JPEG").isNull());
        const WireReply none = Call(port_, "ResimVer5", {without.value("STOK_STOKNO")});
        QCOMPARE(none.headers.value("x-out-boy"), QByteArray("0"));
        QVERIFY(none.body.isEmpty());

        // The web handler is reached with the numeric stock number in the id query parameter.
        const QByteArray path =
            "/resimgoster.ashx?id=" + QByteArray::number(with.value("STOK_STOKNO").toInt());
        const WireReply web = Send(port_, HttpRequest("GET", path, {}, {}, false));
        QCOMPARE(web.status, 200);
        QCOMPARE(web.headers.value("content-type"), QByteArray("image/jpeg"));
        // The web page must serve the very bytes the method returned, as image/jpeg.
        QCOMPARE(web.body, picture.body);
        // A non-numeric id is refused with 400, and an item without a picture gives 404.
        QCOMPARE(Send(port_, HttpRequest("GET", "/resimgoster.ashx?id=abc", {}, {}, false)).status, 400);
        QCOMPARE(Send(port_, HttpRequest("GET",
                                         "/resimgoster.ashx?id=" +
                                             QByteArray::number(without.value("STOK_STOKNO").toInt()),
                                         {}, {}, false))
                     .status,
                 404);
        QCOMPARE(Send(port_, HttpRequest("GET", "/exe/TelvarTicaretSetup.exe", {}, {}, false)).status, 404);
    }

    void requestFormIsStoredAsARequest() {
        // The id carries a percent-encoded "<b>". The page must show it as HTML entities and never
        // as a raw tag.
        const WireReply form =
            Send(port_, HttpRequest("GET", "/formmailgonder.aspx?carino=0&kullanici=%20&id=PC-%3Cb%3E42", {},
                                    {}, false));
        QCOMPARE(form.status, 200);
        QVERIFY(form.headers.value("content-type").startsWith("text/html"));
        QVERIFY(form.body.contains("PC-&lt;b&gt;42"));
        QVERIFY(!form.body.contains("PC-<b>42"));

        // This form fills the fields the server requires, and storing it must answer with the
        // received message.
        const QByteArray filled = "id=PC-42&firmaadi=%C3%96Z+OTO&yetkili=Ali+Veli&adres1=Sanayi&sehir=Ankara"
                                  "&telefon=0312&mail=ali%40oz.com.tr";
        const QList<QByteArray> formType{"Content-Type: application/x-www-form-urlencoded"};
        const WireReply stored = Send(port_, HttpRequest("POST", "/formmailgonder.aspx", formType, filled));
        QCOMPARE(stored.status, 200);
        QVERIFY(QString::fromUtf8(stored.body).contains(QStringLiteral("İsteğiniz alındı")));
        // A form with only id and company name is refused with 400 and an empty-field message.
        const WireReply refused =
            Send(port_, HttpRequest("POST", "/formmailgonder.aspx", formType, "id=PC-42&firmaadi=X"));
        QCOMPARE(refused.status, 400);
        QVERIFY(QString::fromUtf8(refused.body).contains(QStringLiteral("boş olamaz")));
    }

    void customerCardAndRequestMails() {
        // The card is looked up by the PC id "DEMO-BAYI" and must belong to account 1, user BAYI.
        const QJsonObject card =
            Result(port_, "MobilCariBilgisiGetir", {0, "DEMO-BAYI"})["fields"].toObject();
        QCOMPARE(card.value("FCARINO").toInt(), 1);
        QCOMPARE(card.value("FKULLANICIADI").toString(), QStringLiteral("BAYI"));
        QVERIFY(!card.value("FADRES1").toString().isEmpty());
        // The balance is debit minus credit, rounded to cents. For example, 1200.50 − 200.25 gives
        // 1000.25.
        QCOMPARE(card.value("FTLBAKIYE").toDouble(),
                 std::round((card.value("FTLBORC").toDouble() - card.value("FTLALACAK").toDouble()) * 100) /
                     100);
        // An unknown PC id gives a null result rather than an error status.
        QVERIFY(Result(port_, "MobilCariBilgisiGetir", {0, "NO-SUCH-PC"}).isNull());

        // This builds 17 positional parameters. The last one holds quotes and a comma inside one
        // value.
        QJsonArray mail{"DEMO-BAYI",
                        "Sipariş hakkında",
                        card.value("FCARIADI"),
                        "a1",
                        "",
                        "ilce",
                        "sehir",
                        "tel",
                        "",
                        "",
                        "",
                        "",
                        "BAYI",
                        "1234",
                        "bayi@demo.tr",
                        "",
                        "\"ilk satır\",ikinci"};
        // The first request gets a positive number. Sending the same mail again is not refused: it
        // gets the next number, first + 1.
        const int first = Result(port_, "MailGonserCariNormal", mail).toInt();
        QVERIFY(first > 0);
        QCOMPARE(Result(port_, "MailGonserCariNormal", mail).toInt(), first + 1);
    }

private:
    TestServer server_;
    int port_ = 0;
};

QTEST_GUILESS_MAIN(ServerFlowsTest)
#include "tst_ServerFlows.moc"

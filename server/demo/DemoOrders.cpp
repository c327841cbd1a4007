// Delivery kinds, cargo types and carriers; for every dealer orders in
// every stage with partial deliveries, the invoices of what was delivered
// (the stock movements), a few returns, and collections, some of them card
// payments.
#include "DemoData.h"
#include "DemoRandom.h"
#include "codec/Wire.h"
#include "store/Cart.h"
#include "store/Database.h"
#include "store/Pricing.h"

namespace nervalo::demo {

namespace {
// Each carrier's type matches a kargotur id inserted by InsertChoices. Types 1, 2 and 3 each have
// at least one carrier here, which order() relies on when it picks a carrier for a random type.
struct Carrier {
    int no;
    int type;
    const char* name;
    const char* warning;
};
const Carrier kCarriers[] = {
    {1, 1, "YURTİÇİ KARGO", "16:00'dan sonra verilen siparişler ertesi gün kargoya verilir."},
    {2, 1, "ARAS KARGO", "Desi başına ek ücret alıcıya aittir."},
    {3, 1, "MNG KARGO", ""},
    {4, 2, "ÖZ ANKARA AMBARI", "Ambar teslimleri yalnızca hafta içi yapılır."},
    {5, 2, "İSTANBUL EKSPRES AMBARI", "Hacimli ürünler için önerilir."},
    {6, 3, "NERVALO DAĞITIM ARACI", "Sadece şehir içi teslimat; öğleden sonra dağıtım."},
};

// Three of the six dealer notes and three of the five notes in kOurNotes are empty, so an order
// drawn uniformly often carries no note.
const char* const kDealerNotes[] = {"",
                                    "",
                                    "Acil lazım, lütfen aynı gün kargolayın.",
                                    "",
                                    "Faturayı şirket adına kesiniz.",
                                    "Eksik ürün varsa telefonla bilgi veriniz."};
const char* const kOurNotes[] = {"", "Stokta olmayan ürünler tedarik edilince gönderilecek.", "",
                                 "Siparişiniz hazırlanıyor.", ""};
// Index 3 must stay "Kredi Kartı". collections() forces it for dealer 1's second payment, and
// collection() compares against that text to decide whether to write a card payment.
const char* const kCollectionKinds[] = {"Nakit", "Havale/EFT", "Çek", "Kredi Kartı"};
const char* const kBanks[] = {"Garanti BBVA", "İş Bankası", "Akbank", "Yapı Kredi", "Ziraat Bankası"};

// One cari row as read by run(). representative falls back to 1 when saticino is null, and rates
// are copied into every order line of the dealer.
struct Dealer {
    int carino;
    DiscountRates rates;
    int term;
    int representative;
    QString contact;
};

// miktar is the ordered quantity and delivered is what gets invoiced. sirano keys the siparissatir
// row and is written again into each stokhar row of the line.
struct Line {
    int sirano;
    int stokno;
    int miktar;
    int delivered;
    double fiyat;
    double kdv;
    DiscountRates rates;
};

// All values come from one DemoRandom with a fixed seed, consumed in a fixed order: dealers by
// carino, then each order, line and invoice. Adding, removing or reordering any rng_ call changes
// every value drawn after it.
class Generator final {
public:
    // today_ is 09:00 of the given day as an OLE date, so subtracting an age in whole days keeps
    // that time.
    Generator(int items, const QDate& today)
        : items_(items), rng_(20250311), today_(ToOleDate(QDateTime(today, QTime(9, 0)))) {}

    void run() {
        // The delivery kinds, cargo types, carriers and the invoice counter must exist before any
        // order or invoice refers to them.
        InsertChoices();
        QList<Dealer> dealers;
        QSqlQuery q =
            Run(QStringLiteral("SELECT carino, ind1, ind2, ind3, ind4, vadegun, COALESCE(saticino, 1), "
                               "yetkili FROM cari ORDER BY carino"));
        // The dealers are read to the end before dealer() runs its own statements.
        while (q.next())
            dealers.append(
                {q.value(0).toInt(),
                 {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()},
                 q.value(5).toInt(),
                 q.value(6).toInt(),
                 q.value(7).toString()});
        for (const Dealer& d : dealers)
            dealer(d);
    }

private:
    static void InsertChoices() {
        // Invoice numbers have six digits.
        Run(QStringLiteral("INSERT INTO sayac (ad, deger) VALUES ('faturano', 100000)"));
        const char* const kinds[] = {"Kargo ile Gönderim", "Adrese Teslim", "Depodan Teslim Alınacak"};
        for (int i = 0; i < 3; ++i)
            Run(QStringLiteral("INSERT INTO teslimtur (id, adi, sira) VALUES (?, ?, ?)"),
                {i + 1, QString::fromUtf8(kinds[i]), i + 1});
        const char* const types[] = {"Anlaşmalı Kargo", "Ambar", "Kendi Aracımız"};
        for (int i = 0; i < 3; ++i)
            Run(QStringLiteral("INSERT INTO kargotur (id, adi, sira) VALUES (?, ?, ?)"),
                {i + 1, QString::fromUtf8(types[i]), i + 1});
        for (const Carrier& c : kCarriers)
            Run(QStringLiteral("INSERT INTO kargofirma (sirano, turid, adi, uyari) VALUES (?, ?, ?, ?)"),
                {c.no, c.type, QString::fromUtf8(c.name), QString::fromUtf8(c.warning)});
    }

    // Dealer 1 (the demo user BAYI) has an order in every stage, a return,
    // a card payment, a payment to him and debit left overdue.
    void dealer(const Dealer& d) {
        // age is the number of days before today; stage is the durum value written to the order.
        struct Plan {
            int age, stage;
        };
        QList<Plan> plans;
        // Dealer 1 has a fixed plan. Its stage 7 order aged 62 days is the one that always gets a
        // return in order().
        if (d.carino == 1) {
            plans = {{150, 7}, {95, 7}, {62, 7}, {35, 7}, {12, 7}, {6, 6}, {4, 5}, {2, 3}, {1, 4}, {0, 2}};
        } else {
            QList<int> ages;
            // Other dealers get 2 to 6 orders aged 0–160 days. The ages are sorted in descending
            // order so the orders are written oldest first.
            for (int i = 2 + rng_.below(5); i > 0; --i)
                ages << rng_.between(0, 160);
            std::sort(ages.begin(), ages.end(), std::greater<>());
            for (const int age : ages) {
                // Orders up to 2 days old are stage 2 half the time, otherwise 3 or 4. Orders 3–7
                // days old are stage 3, 5 or 6, and older ones are 7. For example, age 5 gives one
                // of 3, 5 or 6.
                const int stage = age <= 2   ? QList<int>{2, 2, 4, 3}[rng_.below(4)]
                                  : age <= 7 ? QList<int>{3, 5, 6}[rng_.below(3)]
                                             : 7;
                plans.append({age, stage});
            }
        }
        // debit is the sum of invoiced amounts with VAT, less returns. collections() later pays
        // part of it.
        double debit = 0;
        for (const Plan& p : plans)
            debit += order(d, p.age, p.stage);
        collections(d, debit);
    }

    // Writes one order and, for what was delivered, its invoice; returns the
    // invoiced amount with VAT.
    double order(const Dealer& d, int age, int stage) {
        // Up to 480 minutes are added to 09:00. For age 2 and a draw of 240, when is today_ − 2 +
        // 0.1667, which is 13:00 two days ago.
        const double when = today_ - age + rng_.between(0, 480) / 1440.0;
        const int idno = NextId("siparis", "siparis", "idno");
        // The cargo type limits the carriers drawn from. The delivery kind (teslimid) is drawn on
        // its own.
        const int type = rng_.between(1, 3);
        QList<int> carriers;
        for (const Carrier& c : kCarriers)
            if (c.type == type)
                carriers << c.no;
        Run(QStringLiteral(
                R"(INSERT INTO siparis (idno, carino, tarih, verenid, teslimid, kargoturid, kargofirmaid,
                                                   aciklama, alannotu, saticinotu, durum)
                              VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
            {idno, d.carino, when, d.carino <= 2 ? d.carino : 3, rng_.between(1, 3), type,
             carriers[rng_.below(static_cast<int>(carriers.size()))],
             QString::fromUtf8(kDealerNotes[rng_.below(std::size(kDealerNotes))]),
             QString::fromUtf8(kOurNotes[rng_.below(std::size(kOurNotes))]),
             rng_.chance(20) ? QStringLiteral("Müşteri fiyat teklifi bekliyor.") : QString(), stage});
        QList<Line> lines;
        for (int i = 1 + rng_.below(5); i > 0; --i)
            lines << line(d, idno, stage, when);
        // A stage 5 order needs something delivered. If every line drew 0, the first line is set
        // to 1 both in memory and in the table, so the invoice below has at least one movement.
        if (stage == 5 &&
            std::none_of(lines.begin(), lines.end(), [](const Line& l) { return l.delivered > 0; })) {
            lines[0].delivered = 1;
            Run(QStringLiteral("UPDATE siparissatir SET teslimedilen = 1 WHERE sirano = ?"),
                {lines[0].sirano});
        }
        double invoiced = 0;
        // The invoice is dated one day after the order but never later than today_. An order at
        // today_ − 0.3 is therefore invoiced at today_.
        if (std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.delivered > 0; }))
            invoiced += invoice(d, idno, std::min(today_, when + 1), lines, false);
        // Dealer 1's order aged 62 days always gets a return, and other stage 7 orders get one 8%
        // of the time. The return covers one unit of the first line, is dated up to 5 days after
        // the order (at most today_) and is subtracted from the amount.
        if (stage == 7 && ((d.carino == 1 && age == 62) || rng_.chance(8))) {
            Line back = lines[0];
            back.delivered = 1;
            invoiced -= invoice(d, idno, std::min(today_, when + 5), {back}, true);
        }
        return invoiced;
    }

    Line line(const Dealer& d, int idno, int stage, double when) {
        Line l;
        // The item is drawn uniformly from stock numbers 1 to items_.
        l.stokno = rng_.between(1, items_);
        QSqlQuery item =
            Run(QStringLiteral("SELECT barkod, adi, CASE WHEN kampanya = 1 AND kampfiyat > 0 THEN "
                               "kampfiyat ELSE listefiyat END, kdv FROM stok WHERE stokno = ?"),
                {l.stokno});
        item.next();
        l.miktar = rng_.between(1, 12);
        l.fiyat = item.value(2).toDouble();
        l.kdv = item.value(3).toDouble();
        l.rates = d.rates;
        // At stage 7 a line is fully delivered 75% of the time and otherwise partly (0 to miktar −
        // 1). At stage 5 it is always partly delivered, and at other stages nothing is delivered.
        // When miktar is 1, a partial draw is always 0.
        if (stage == 7)
            l.delivered = rng_.chance(25) ? rng_.between(0, l.miktar - 1) : l.miktar;
        else if (stage == 5)
            l.delivered = rng_.between(0, l.miktar - 1);
        else
            l.delivered = 0;
        l.sirano = NextCartLineNumber();
        // The line amounts use the ordered quantity; invoice() recomputes them for the delivered
        // quantity.
        const LineAmounts a = ComputeLine(l.miktar, l.fiyat, l.rates, l.kdv);
        Run(QStringLiteral(R"(
            INSERT INTO siparissatir (sirano, stokharno, idno, stokno, barkod, stokadi, miktar, teslimedilen,
                                      birimfiyat, ilkfiyat, ind1, ind2, ind3, ind4, netbirimfiyat, kdv, tutar,
                                      indirimtutar, vergitutari, nettutar, verenid, verilistarihi)
            VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
            {l.sirano,
             NextId("stokhar", "siparissatir", "stokharno"),
             idno,
             l.stokno,
             item.value(0),
             item.value(1),
             l.miktar,
             l.delivered,
             l.fiyat,
             l.fiyat,
             l.rates[0],
             l.rates[1],
             l.rates[2],
             l.rates[3],
             a.netBirimFiyat,
             l.kdv,
             a.tutar,
             a.indirimTutar,
             a.vergiTutari,
             a.netTutar,
             d.carino <= 2 ? d.carino : 3,
             when});
        return l;
    }

    // The fatura header is inserted first and its totals are written afterwards, since they are
    // the sums of the per-line amounts. alacak is 1 only for returns. The invoice number is also
    // used, padded to six digits, in irsaliyeno: 100001 gives IRS100001.
    double invoice(const Dealer& d, int order, double when, const QList<Line>& lines, bool isReturn) {
        const int idno = NextId("fatura", "fatura", "idno");
        const int number = NextId("faturano", "fatura", "evraksira");
        Run(QStringLiteral(
                R"(INSERT INTO fatura (idno, carino, evrakseri, evraksira, tarih, tip, alacak, saticino,
                                                  vade, siparisidno, irsaliyeno)
                              VALUES (?, ?, 'NRV', ?, ?, ?, ?, ?, ?, ?, ?))"),
            {idno, d.carino, number, when,
             isReturn ? QStringLiteral("Satış İade Faturası") : QStringLiteral("Satış Faturası"),
             isReturn ? 1 : 0, d.representative, d.term, order,
             QStringLiteral("IRS%1").arg(number, 6, 10, QLatin1Char('0'))});
        double gross = 0, discount = 0, vat = 0;
        for (const Line& l : lines) {
            // Undelivered lines write no stock movement and add nothing to the totals.
            if (l.delivered <= 0)
                continue;
            const LineAmounts a = ComputeLine(l.delivered, l.fiyat, l.rates, l.kdv);
            Run(QStringLiteral(
                    R"(INSERT INTO stokhar (no, faturaidno, stokno, siparissatir, miktar, birimfiyat, ind1,
                                                      ind2, ind3, ind4, kdv, tutar, indirim, netbirimfiyat,
                                                      nettutar, vergi)
                                  VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                {NextId("stokharno", "stokhar", "no"), idno, l.stokno, l.sirano, l.delivered, l.fiyat,
                 l.rates[0], l.rates[1], l.rates[2], l.rates[3], l.kdv, a.tutar, a.indirimTutar,
                 a.netBirimFiyat, a.netTutar, a.vergiTutari});
            gross += a.tutar;
            discount += a.indirimTutar;
            vat += a.vergiTutari;
        }
        // The discounted base and the total are each rounded to two decimals. For example, gross
        // 100, discount 15 and VAT 17 give base 85 and total 102.
        const double base = Round2(gross - discount);
        const double total = Round2(base + vat);
        Run(QStringLiteral(
                "UPDATE fatura SET toplam = ?, toplamindirim = ?, matrah = ?, kdvtutar = ?, kdvdahil = ? "
                "WHERE idno = ?"),
            {Round2(gross), Round2(discount), base, Round2(vat), total, idno});
        return total;
    }

    // Nothing is collected when the dealer owes nothing or is in credit. Dealer 1 pays 55% of its
    // debit in 3 payments; other dealers pay 60–100% in 1 to 4 payments.
    void collections(const Dealer& d, double debit) {
        if (debit <= 0)
            return;
        const int share = d.carino == 1 ? 55 : rng_.between(60, 100);
        double left = Round2(debit * share / 100.0);
        const int count = d.carino == 1 ? 3 : 1 + rng_.below(4);
        for (int i = 0; i < count && left > 0.01; ++i) {
            // Each payment except the last takes 30–60% of what is left, and the last takes the
            // remainder. With debit 1000, dealer 1 has 550 to pay, so the first payment is between
            // 165 and 330. The loop stops early once 0.01 or less is left.
            const double amount = i == count - 1 ? left : Round2(left * rng_.between(30, 60) / 100.0);
            left = Round2(left - amount);
            const QString kind = QString::fromUtf8(
                kCollectionKinds[d.carino == 1 && i == 1 ? 3 : rng_.below(std::size(kCollectionKinds))]);
            // Payment dates are spaced evenly between 140 and 10 days back. With count 3 they fall
            // 107.5, 75 and 42.5 days before today_, plus up to 600 minutes each.
            const double when = today_ - 140 + (i + 1) * 130.0 / (count + 1) + rng_.between(0, 600) / 1440.0;
            collection(d, QStringLiteral("Tahsilat"), kind, amount, when);
        }
        // A Tediye of 150–350, dated 20 days ago, always goes to dealer 1 and to 10% of other
        // dealers. It is not counted against the debit.
        if (d.carino == 1 || rng_.chance(10))
            collection(d, QStringLiteral("Tediye"), QStringLiteral("Havale/EFT"), 150 + rng_.between(0, 200),
                       today_ - 20);
    }

    // A card payment first writes a sanalpos row. Its number then goes into the collection's
    // sanalposno and into ref as POS-n; other kinds leave both null or empty. evrakno is TED or
    // THS plus idno padded to six digits, so idno 7 gives THS000007. A cheque's vade is 60 days
    // after its date.
    void collection(const Dealer& d, const QString& type, const QString& kind, double amount, double when) {
        QVariant card;
        if (kind == QStringLiteral("Kredi Kartı")) {
            const int no = NextId("sanalpos", "sanalpos", "sirano");
            Run(QStringLiteral(
                    R"(INSERT INTO sanalpos (sirano, carino, tarih, tutar, kartsahibi, kartno, banka, taksit,
                                                        onaykodu)
                                  VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                {no, d.carino, when, amount, d.contact,
                 QStringLiteral("5400 %1** **** %2").arg(rng_.between(10, 99)).arg(rng_.between(1000, 9999)),
                 QString::fromUtf8(kBanks[rng_.below(std::size(kBanks))]), QList<int>{1, 3, 6}[rng_.below(3)],
                 QStringLiteral("%1").arg(rng_.between(100000, 999999))});
            card = no;
        }
        const int idno = NextId("tahsilat", "tahsilat", "idno");
        Run(QStringLiteral(
                R"(INSERT INTO tahsilat (idno, carino, evrakno, tarih, tur, cins, vade, tutar, aciklama, ref,
                                                    sanalposno)
                              VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
            {idno, d.carino,
             QStringLiteral("%1%2")
                 .arg(type == QLatin1String("Tediye") ? "TED" : "THS")
                 .arg(idno, 6, 10, QLatin1Char('0')),
             when, type, kind, kind == QStringLiteral("Çek") ? when + 60 : when, amount,
             type == QLatin1String("Tediye") ? QStringLiteral("Fiyat farkı iadesi")
                                             : QStringLiteral("Cari hesaba ödeme"),
             card.isValid() ? QStringLiteral("POS-%1").arg(card.toInt()) : QString(), card});
    }

    int items_;
    DemoRandom rng_;
    double today_;
};
} // namespace

// This reads the cari and stok rows, so it must run after the accounts and the catalogue have been
// inserted.
void InsertOrders(int items, const QDate& today) {
    Generator(items, today).run();
}

} // namespace nervalo::demo

// Representatives, dealers, users, workstations and a few cart lines.
#include "DemoData.h"
#include "DemoRandom.h"
#include "codec/Wire.h"
#include "store/Accounts.h"
#include "store/Cart.h"
#include "store/Database.h"
#include "store/Passwords.h"
#include <algorithm>

namespace nervalo::demo {

namespace {
struct Representative {
    int no;
    const char* name;
    const char* mail;
    const char* phone;
};
const Representative kRepresentatives[] = {
    {1, "AHMET YILMAZ", "ahmet.yilmaz@nervalo.com.tr", "0532 411 20 10"},
    {2, "ELİF KAYA", "elif.kaya@nervalo.com.tr", "0533 418 37 22"},
    {3, "MEHMET DEMİR", "mehmet.demir@nervalo.com.tr", "0542 506 11 48"},
    {4, "SELİN AKSOY", "selin.aksoy@nervalo.com.tr", "0544 290 64 05"},
};

struct Dealer {
    int no;
    const char* code;
    const char* name;
    const char* district;
    const char* city;
    const char* address;
    const char* taxOffice;
    const char* contact;
    int representative;
    DiscountRates rates;
};
const Dealer kDealers[] = {
    {1,
     "120.01.001",
     "ÖZ ANADOLU OTO YEDEK PARÇA LTD. ŞTİ.",
     "YENİMAHALLE",
     "ANKARA",
     "OSTİM SAN. SİT. 1234. CAD. NO:12",
     "OSTİM",
     "HASAN ÖZ",
     1,
     {10, 5, 0, 0}},
    {2,
     "120.01.002",
     "KARDEŞLER OTOMOTİV SAN. VE TİC. A.Ş.",
     "BAŞAKŞEHİR",
     "İSTANBUL",
     "İKİTELLİ OSB. PARSEL SAN. SİT. 7. BLOK NO:21",
     "İKİTELLİ",
     "MURAT KARDEŞ",
     1,
     {15, 0, 0, 0}},
    {3,
     "120.01.003",
     "ÇAĞDAŞ OTO YEDEK PARÇA",
     "BORNOVA",
     "İZMİR",
     "KÜÇÜK SANAYİ SİT. 4. SOK. NO:8",
     "BORNOVA",
     "AYŞE ÇAĞDAŞ",
     2,
     {12, 3, 2, 0}},
    {4,
     "120.01.004",
     "GÜNEY FREN SİSTEMLERİ",
     "SEYHAN",
     "ADANA",
     "YENİ SANAYİ SİT. 16. CAD. NO:40",
     "5 OCAK",
     "İBRAHİM GÜNEŞ",
     2,
     {8, 0, 0, 0}},
    {5,
     "120.01.005",
     "MARMARA OTO ELEKTRİK",
     "NİLÜFER",
     "BURSA",
     "BEŞEVLER SAN. SİT. 2. CAD. NO:5",
     "NİLÜFER",
     "ZEYNEP ŞAHİN",
     3,
     {20, 5, 2.5, 1}},
    {6,
     "120.01.006",
     "KARADENİZ OTOMOTİV",
     "İLKADIM",
     "SAMSUN",
     "ÇİFTLİK SAN. SİT. 3. SOK. NO:17",
     "19 MAYIS",
     "OSMAN ÇELİK",
     3,
     {5, 0, 0, 0}},
};

struct User {
    int no;
    const char* name;
    int type;
    int active;
    int account;        // 0: staff without an account of their own
    int representative; // 0: the account's representative
    const char* workstation;
};
const User kUsers[] = {
    {1, "BAYI", 3, 1, 1, 0, "DEMO-BAYI"},         {2, "BAYI4", 4, 1, 2, 0, "DEMO-BAYI4"},
    {3, "TEMSILCI", 1, 1, 0, 1, "DEMO-TEMSILCI"}, {4, "MUDUR", 2, 1, 0, 4, "DEMO-MUDUR"},
    {5, "PASIF", 3, 0, 3, 0, "DEMO-PASIF"},
};

// Further dealers beyond the fixed six, generated.
constexpr int kGeneratedDealers = 30;

struct Place {
    const char* city;
    const char* district;
    const char* taxOffice;
};
const Place kPlaces[] = {
    {"ANKARA", "ÇANKAYA", "KAVAKLIDERE"},
    {"İSTANBUL", "ÜMRANİYE", "ALEMDAĞ"},
    {"İZMİR", "KARŞIYAKA", "KARŞIYAKA"},
    {"KONYA", "SELÇUKLU", "SELÇUK"},
    {"KAYSERİ", "MELİKGAZİ", "ERCİYES"},
    {"ESKİŞEHİR", "ODUNPAZARI", "ANADOLU"},
    {"GAZİANTEP", "ŞEHİTKAMİL", "ŞEHİTKAMİL"},
    {"TRABZON", "ORTAHİSAR", "KARADENİZ"},
    {"DİYARBAKIR", "BAĞLAR", "GÖKALP"},
    {"MERSİN", "TOROSLAR", "İSTİKLAL"},
    {"ANTALYA", "KEPEZ", "KEPEZ"},
    {"KOCAELİ", "İZMİT", "TEPECİK"},
};
const char* const kSurnames[] = {"YILDIZ", "ÖZTÜRK", "AYDIN", "ÖZDEMİR", "ARSLAN", "DOĞAN",
                                 "KILIÇ",  "ASLAN",  "ÇETİN", "KARA",    "KOÇ",    "KURT",
                                 "ÖZKAN",  "ŞİMŞEK", "POLAT", "ERDOĞAN"};
const char* const kFirstNames[] = {"ALİ",    "VELİ",   "HÜSEYİN", "FATMA",  "EMİNE", "MUSTAFA",
                                   "HATİCE", "İSMAİL", "ŞÜKRÜ",   "GÜLŞEN", "ÖMER",  "ÇAĞLA"};
const char* const kFirmPatterns[] = {"%1 OTO YEDEK PARÇA",    "%1 OTOMOTİV LTD. ŞTİ.",
                                     "%1 FREN VE DEBRİYAJ",   "%1 OTO ELEKTRİK SAN. TİC.",
                                     "%1 KARDEŞLER OTOMOTİV", "%1 FİLTRE DÜNYASI"};

void InsertGeneratedDealers() {
    DemoRandom rng(4711);
    for (int i = 0; i < kGeneratedDealers; ++i) {
        const int no = static_cast<int>(std::size(kDealers)) + 1 + i;
        const Place& place = kPlaces[rng.below(std::size(kPlaces))];
        const QString surname = QString::fromUtf8(kSurnames[rng.below(std::size(kSurnames))]);
        const QString firm =
            QString::fromUtf8(kFirmPatterns[rng.below(std::size(kFirmPatterns))]).arg(surname);
        const QString contact =
            QString::fromUtf8(kFirstNames[rng.below(std::size(kFirstNames))]) + QLatin1Char(' ') + surname;
        const double rates[] = {static_cast<double>(rng.between(0, 4) * 5), rng.chance(40) ? 5.0 : 0.0,
                                rng.chance(15) ? 2.5 : 0.0, 0};
        Run(QStringLiteral(
                R"(INSERT INTO cari (carino, carikod, cariadi, adres1, ilce, sehir, tel1, gsm, email,
                                                vergidairesi, vergino, yetkili, anagrup, altgrup, saticino,
                                                ind1, ind2, ind3, ind4, vadegun)
                              VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'BAYİ', ?, ?, ?, ?, ?, ?, ?))"),
            {no,
             QStringLiteral("120.%1.%2")
                 .arg(rng.between(1, 9), 2, 10, QLatin1Char('0'))
                 .arg(no, 3, 10, QLatin1Char('0')),
             firm,
             QStringLiteral("SANAYİ SİT. %1. SOK. NO:%2").arg(rng.between(1, 40)).arg(rng.between(1, 120)),
             QString::fromUtf8(place.district), QString::fromUtf8(place.city),
             QStringLiteral("0%1 %2 %3 %4")
                 .arg(rng.between(212, 488))
                 .arg(rng.between(200, 999))
                 .arg(rng.between(10, 99))
                 .arg(rng.between(10, 99)),
             QStringLiteral("05%1 %2 %3 %4")
                 .arg(rng.between(30, 59))
                 .arg(rng.between(200, 999))
                 .arg(rng.between(10, 99))
                 .arg(rng.between(10, 99)),
             QStringLiteral("siparis@bayi%1.com.tr").arg(no), QString::fromUtf8(place.taxOffice),
             QString::number(1000000000ll + rng.between(0, 899999999)), contact,
             rng.chance(50) ? QStringLiteral("A GRUBU") : QStringLiteral("B GRUBU"), rng.between(1, 4),
             rates[0], rates[1], rates[2], rates[3], rng.chance(50) ? 30 : 60});
    }
}

// Every demo user's password is "1234"; one hash serves them all, since
// argon2id is slow on purpose.
const QString& DemoPasswordHash() {
    static const QString hash = HashPassword(QStringLiteral("1234"));
    return hash;
}

// The other representatives sign in as staff too.
void InsertRepresentativeUsers() {
    for (int r = 2; r <= 4; ++r) {
        const int no = 10 + r;
        Run(QStringLiteral(
                "INSERT INTO kullanici (sirano, adi, sifreozet, mail, musteritipi, aktif, saticino) "
                "VALUES (?, ?, ?, ?, 1, 1, ?)"),
            {no, QStringLiteral("TEMSILCI%1").arg(r), DemoPasswordHash(),
             QStringLiteral("temsilci%1@demo.nervalo.com.tr").arg(r), r});
        Run(QStringLiteral("INSERT INTO bilgisayar (bilgisayarid, kullanici) VALUES (?, ?)"),
            {QStringLiteral("DEMO-TEMSILCI%1").arg(r), no});
    }
}

QVariant OrNull(int id) {
    return id == 0 ? QVariant() : QVariant(id);
}
} // namespace

void InsertAccounts() {
    for (const Representative& r : kRepresentatives)
        Run(QStringLiteral("INSERT INTO temsilci (saticino, adi, mail, telefon) VALUES (?, ?, ?, ?)"),
            {r.no, QString::fromUtf8(r.name), QLatin1String(r.mail), QLatin1String(r.phone)});
    for (const Dealer& d : kDealers)
        Run(QStringLiteral(R"(INSERT INTO cari (carino, carikod, cariadi, adres1, ilce, sehir, tel1, email,
                                                vergidairesi, vergino, yetkili, anagrup, saticino,
                                                ind1, ind2, ind3, ind4)
                              VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'BAYİ', ?, ?, ?, ?, ?))"),
            {d.no, QLatin1String(d.code), QString::fromUtf8(d.name), QString::fromUtf8(d.address),
             QString::fromUtf8(d.district), QString::fromUtf8(d.city),
             QStringLiteral("0%1 555 %2 %3").arg(210 + d.no * 31).arg(10 + d.no * 7).arg(40 + d.no),
             QStringLiteral("info@bayi%1.com.tr").arg(d.no), QString::fromUtf8(d.taxOffice),
             QStringLiteral("%1").arg(4810000000ll + d.no * 7919), QString::fromUtf8(d.contact),
             d.representative, d.rates[0], d.rates[1], d.rates[2], d.rates[3]});
    for (const User& u : kUsers) {
        Run(QStringLiteral(
                R"(INSERT INTO kullanici (sirano, adi, sifreozet, mail, musteritipi, aktif, carino, saticino)
                              VALUES (?, ?, ?, ?, ?, ?, ?, ?))"),
            {u.no, QLatin1String(u.name), DemoPasswordHash(),
             QStringLiteral("%1@demo.nervalo.com.tr").arg(QString::fromLatin1(u.name).toLower()), u.type,
             u.active, OrNull(u.account), OrNull(u.representative)});
        Run(QStringLiteral("INSERT INTO bilgisayar (bilgisayarid, kullanici) VALUES (?, ?)"),
            {QLatin1String(u.workstation), u.no});
    }
    InsertGeneratedDealers();
    InsertRepresentativeUsers();
}

void InsertCarts(int items) {
    // A fixed day, so every run writes the same lines.
    const double day = ToOleDate(QDateTime(QDate(2025, 3, 3), QTime(10, 15)));
    struct Line {
        int account, item, quantity, selected;
    };
    const Line lines[] = {{1, 1, 2, 1}, {1, 2, 4, 0}, {1, 3, 1, 1}, {2, 4, 6, 1}};
    int n = 0;
    for (const Line& l : lines) {
        if (l.item > items)
            continue;
        QSqlQuery item =
            Run(QStringLiteral("SELECT barkod, adi, listefiyat, kdv FROM stok WHERE stokno = ?"), {l.item});
        item.next();
        const Dealer& dealer = kDealers[l.account - 1];
        CartLineInput input;
        input.carino = l.account;
        input.stokno = l.item;
        input.barkod = item.value(0).toString();
        input.stokadi = item.value(1).toString();
        input.miktar = l.quantity;
        input.fiyat = item.value(2).toDouble();
        input.kdv = item.value(3).toDouble();
        input.rates = dealer.rates;
        input.verenid = l.account; // BAYI is user 1 of account 1, BAYI4 user 2 of account 2
        const int sirano = InsertCartLine(input, day + n++ / 24.0);
        SetCartLineSelected(sirano, l.selected);
    }
    // A few more dealers have something in their carts.
    DemoRandom rng(99);
    for (int account = 7; account <= 16 && items > 0; account += 3) {
        for (int i = 0; i < 2; ++i) {
            const int item = rng.between(1, items);
            QSqlQuery row =
                Run(QStringLiteral("SELECT barkod, adi, listefiyat, kdv FROM stok WHERE stokno = ?"), {item});
            row.next();
            CartLineInput input;
            input.carino = account;
            input.stokno = item;
            input.barkod = row.value(0).toString();
            input.stokadi = row.value(1).toString();
            input.miktar = rng.between(1, 8);
            input.fiyat = row.value(2).toDouble();
            input.kdv = row.value(3).toDouble();
            input.rates = *AccountDiscounts(account);
            input.verenid = 3; // taken by the representative over the phone
            InsertCartLine(input, day + n++ / 24.0);
        }
    }
}

} // namespace nervalo::demo

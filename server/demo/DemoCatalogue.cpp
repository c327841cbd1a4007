// The stock catalogue: part kinds cycle with the item number (so even a tiny
// catalogue holds filters), makes, models, brands and prices come from the
// seeded generator.
#include "DemoData.h"
#include "DemoRandom.h"
#include "store/Database.h"
#include "store/Pricing.h"
#include "store/TurkishFold.h"
#include <QSqlError>
#include <QStringList>
#include <vector>

namespace nervalo::demo {

namespace {
struct Make {
    const char* name;
    const char* oemPrefix;
    std::vector<const char*> models;
};
const Make kMakes[] = {
    {"FORD", "FD", {"FOCUS III 1.6 TDCI", "FIESTA VI 1.4", "TRANSIT CUSTOM 2.2 TDCI", "CONNECT 1.8 TDCI"}},
    {"RENAULT", "77", {"CLIO IV 1.5 DCI", "MEGANE III 1.5 DCI", "FLUENCE 1.6 16V", "KANGOO II 1.5 DCI"}},
    {"FIAT", "55", {"DOBLO 1.3 MULTIJET", "EGEA 1.4 FIRE", "LINEA 1.3 MULTIJET", "FIORINO 1.3 MULTIJET"}},
    {"TOYOTA", "90", {"COROLLA 1.4 D-4D", "YARIS 1.33 VVT-I", "HILUX 2.5 D-4D", "AURIS 1.6 VALVEMATIC"}},
    {"VOLKSWAGEN", "1K", {"GOLF VII 1.6 TDI", "PASSAT B8 2.0 TDI", "CADDY III 1.6 TDI", "POLO V 1.4"}},
    {"HYUNDAI", "58", {"ACCENT BLUE 1.6 CRDI", "I20 1.4", "TUCSON 2.0 CRDI"}},
    {"OPEL", "13", {"ASTRA J 1.6", "CORSA D 1.3 CDTI", "INSIGNIA 2.0 CDTI"}},
    {"PEUGEOT", "16", {"301 1.6 HDI", "PARTNER TEPEE 1.6 HDI", "308 1.6 HDI"}},
    {"DACIA", "82", {"DUSTER 1.5 DCI", "SANDERO 1.2 16V", "LOGAN MCV 1.5 DCI"}},
    {"HONDA", "15", {"CIVIC 1.6 I-VTEC", "CR-V 2.0", "JAZZ 1.4"}},
};

struct PartKind {
    const char* name;
    const char* english;
    const char* group;
    int minPrice;
    int maxPrice;
};
const PartKind kParts[] = {
    {"YAĞ FİLTRESİ", "OIL FILTER", "FİLTRE", 90, 450},
    {"HAVA FİLTRESİ", "AIR FILTER", "FİLTRE", 120, 600},
    {"YAKIT FİLTRESİ", "FUEL FILTER", "FİLTRE", 150, 900},
    {"POLEN FİLTRESİ", "CABIN FILTER", "FİLTRE", 80, 400},
    {"ÖN FREN BALATASI", "FRONT BRAKE PAD SET", "FREN", 450, 2200},
    {"ARKA FREN BALATASI", "REAR BRAKE PAD SET", "FREN", 350, 1800},
    {"FREN DİSKİ", "BRAKE DISC", "FREN", 700, 3500},
    {"FREN ANA MERKEZİ", "BRAKE MASTER CYLINDER", "FREN", 900, 4000},
    {"DEBRİYAJ SETİ", "CLUTCH KIT", "ŞANZIMAN", 2500, 12000},
    {"ÖN AMORTİSÖR", "FRONT SHOCK ABSORBER", "SÜSPANSİYON", 1200, 5500},
    {"ARKA AMORTİSÖR", "REAR SHOCK ABSORBER", "SÜSPANSİYON", 900, 4500},
    {"ROTİL", "BALL JOINT", "SÜSPANSİYON", 250, 1200},
    {"ROT BAŞI", "TIE ROD END", "DİREKSİYON", 250, 1100},
    {"SALINCAK", "CONTROL ARM", "SÜSPANSİYON", 900, 4200},
    {"TRİGER SETİ", "TIMING BELT KIT", "MOTOR", 1500, 7500},
    {"DEVİRDAİM POMPASI", "WATER PUMP", "SOĞUTMA", 800, 3800},
    {"TERMOSTAT", "THERMOSTAT", "SOĞUTMA", 250, 1300},
    {"RADYATÖR", "RADIATOR", "SOĞUTMA", 2000, 9000},
    {"BUJİ", "SPARK PLUG", "ATEŞLEME", 60, 350},
    {"ATEŞLEME BOBİNİ", "IGNITION COIL", "ATEŞLEME", 700, 3200},
    {"V KAYIŞI", "V-RIBBED BELT", "MOTOR", 150, 800},
    {"MOTOR TAKOZU", "ENGINE MOUNT", "MOTOR", 500, 2600},
    {"AKS KÖRÜĞÜ", "CV BOOT KIT", "AKTARMA", 150, 700},
    {"SİLECEK SÜPÜRGESİ", "WIPER BLADE", "AKSESUAR", 120, 600},
    {"FAR AMPULÜ H7", "HEADLAMP BULB H7", "ELEKTRİK", 60, 400},
    {"ŞARJ DİNAMOSU", "ALTERNATOR", "ELEKTRİK", 3500, 14000},
    {"MARŞ MOTORU", "STARTER MOTOR", "ELEKTRİK", 3000, 12000},
};

struct Brand {
    const char* name;
    const char* prefix;
};
const Brand kBrands[] = {
    {"BOSCH", "BSC"}, {"MANN-FILTER", "MNN"}, {"MAHLE", "MHL"},         {"VALEO", "VLO"},
    {"SACHS", "SCH"}, {"TRW", "TRW"},         {"FEBI BILSTEIN", "FEB"}, {"NGK", "NGK"},
    {"GATES", "GTS"}, {"SKF", "SKF"},         {"LEMFÖRDER", "LMF"},     {"FİLTRON", "FLT"},
};

QString Digits(DemoRandom& rng, int count) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + rng.below(10));
    return s;
}

QString OemNumber(DemoRandom& rng, const Make& make) {
    return QLatin1String(make.oemPrefix) + Digits(rng, 3) + QLatin1Char('-') + Digits(rng, 5);
}

// Stock state 0…5: mostly in stock, some on the way or out.
int StockState(DemoRandom& rng) {
    const int roll = rng.below(100);
    if (roll < 50)
        return 1;
    if (roll < 65)
        return 0;
    if (roll < 75)
        return 3;
    if (roll < 85)
        return 5;
    if (roll < 95)
        return 2;
    return 4;
}

void Exec(QSqlQuery& q) {
    if (!q.exec())
        throw StoreError(QStringLiteral("demo item: %1").arg(q.lastError().text()).toStdString());
}
} // namespace

void InsertCatalogue(int items) {
    QSqlQuery q(Connection());
    q.prepare(QStringLiteral(R"(
        INSERT INTO stok (stokno, barkod, adi, digeradi, oem1, oem2, oem3, oem4, oemno, finishkod,
                          ureticikodu, barkodno, dpkod, pkod, marka, model, anagrup, ozelkod, kdv,
                          listefiyat, kampfiyat, yeni, kampanya, durum, resim, kalan, alinansiparis,
                          verilensiparis, arama)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    DemoRandom rng(20250303);
    for (int no = 1; no <= items; ++no) {
        const PartKind& part = kParts[(no - 1) % std::size(kParts)];
        const Make& make = kMakes[rng.below(std::size(kMakes))];
        const QString model = QString::fromUtf8(make.models[rng.below(static_cast<int>(make.models.size()))]);
        const Brand& brand = kBrands[rng.below(std::size(kBrands))];
        const QString makeName = QLatin1String(make.name);

        const QString code = QLatin1String(brand.prefix) + QString::number(100000 + no);
        const QString name =
            QString::fromUtf8(part.name) + QLatin1Char(' ') + makeName + QLatin1Char(' ') + model;
        const QString other = QLatin1String(part.english) + QLatin1Char(' ') + makeName;
        QStringList oems{OemNumber(rng, make)};
        for (int i = 1; i < 4 && rng.chance(60 - i * 15); ++i)
            oems << OemNumber(rng, make);
        while (oems.size() < 4)
            oems << QString();

        const double list = rng.between(part.minPrice * 100, part.maxPrice * 100) / 100.0;
        const bool campaign = rng.chance(10);
        const int state = StockState(rng);
        const QString search =
            FoldForSearch(QStringList{code, name, other, oems.join(QLatin1Char(' '))}.join(QLatin1Char(' ')));

        const QVariantList values{no,
                                  code,
                                  name,
                                  other,
                                  oems[0],
                                  oems[1],
                                  oems[2],
                                  oems[3],
                                  oems[0],
                                  QLatin1String(brand.prefix) + QLatin1Char(' ') + Digits(rng, 3) +
                                      QLatin1Char('/') + Digits(rng, 2),
                                  Digits(rng, 1) + QLatin1Char(' ') + Digits(rng, 3) + QLatin1Char(' ') +
                                      Digits(rng, 3) + QLatin1Char(' ') + Digits(rng, 3),
                                  QLatin1String("869") + Digits(rng, 10),
                                  QStringLiteral("DP%1").arg(no, 6, 10, QLatin1Char('0')),
                                  QStringLiteral("P%1").arg(no, 6, 10, QLatin1Char('0')),
                                  makeName,
                                  model,
                                  QString::fromUtf8(part.group),
                                  QString::fromUtf8(brand.name),
                                  20,
                                  list,
                                  campaign ? Round2(list * 0.85) : 0.0,
                                  rng.chance(8) ? 1 : 0,
                                  campaign ? 1 : 0,
                                  state,
                                  rng.chance(35) && no <= kItemsWithPictures ? 1 : 0,
                                  state == 1 ? rng.between(1, 250) : 0,
                                  rng.between(0, 40),
                                  rng.between(0, 120),
                                  search};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, Bindable(values[i]));
        Exec(q);
    }
}

} // namespace nervalo::demo

#include "Schema.h"
#include "Database.h"
#include <array>

namespace nervalo {

namespace {
// Version 1: representatives, current accounts, users bound to workstations,
// the stock catalogue and the cart. Amounts of a cart line are computed when
// the line is written and stored with it, so later orders keep them.
const char* const kVersion1[] = {
    R"(CREATE TABLE temsilci (
        saticino INTEGER PRIMARY KEY,
        adi      TEXT NOT NULL,
        mail     TEXT NOT NULL DEFAULT '',
        telefon  TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE cari (
        carino       INTEGER PRIMARY KEY,
        carikod      TEXT NOT NULL UNIQUE,
        cariadi      TEXT NOT NULL,
        adres1       TEXT NOT NULL DEFAULT '',
        adres2       TEXT NOT NULL DEFAULT '',
        ilce         TEXT NOT NULL DEFAULT '',
        sehir        TEXT NOT NULL DEFAULT '',
        ulke         TEXT NOT NULL DEFAULT 'TÜRKİYE',
        tel1         TEXT NOT NULL DEFAULT '',
        tel2         TEXT NOT NULL DEFAULT '',
        gsm          TEXT NOT NULL DEFAULT '',
        fax1         TEXT NOT NULL DEFAULT '',
        fax2         TEXT NOT NULL DEFAULT '',
        email        TEXT NOT NULL DEFAULT '',
        vergidairesi TEXT NOT NULL DEFAULT '',
        vergino      TEXT NOT NULL DEFAULT '',
        yetkili      TEXT NOT NULL DEFAULT '',
        anagrup      TEXT NOT NULL DEFAULT '',
        altgrup      TEXT NOT NULL DEFAULT '',
        ozelkod      TEXT NOT NULL DEFAULT '',
        saticino     INTEGER REFERENCES temsilci(saticino),
        ind1 REAL NOT NULL DEFAULT 0 CHECK (ind1 BETWEEN 0 AND 100),
        ind2 REAL NOT NULL DEFAULT 0 CHECK (ind2 BETWEEN 0 AND 100),
        ind3 REAL NOT NULL DEFAULT 0 CHECK (ind3 BETWEEN 0 AND 100),
        ind4 REAL NOT NULL DEFAULT 0 CHECK (ind4 BETWEEN 0 AND 100),
        vadegun     INTEGER NOT NULL DEFAULT 30,
        aktif       INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0, 1))))",
    // Staff users (types 1 and 2) have no account of their own; they choose
    // one after signing in. saticino names a staff user's own representative.
    R"(CREATE TABLE kullanici (
        sirano      INTEGER PRIMARY KEY,
        adi         TEXT NOT NULL UNIQUE,
        sifre       TEXT NOT NULL,
        mail        TEXT NOT NULL DEFAULT '',
        musteritipi INTEGER NOT NULL CHECK (musteritipi BETWEEN 1 AND 4),
        aktif       INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0, 1)),
        carino      INTEGER REFERENCES cari(carino),
        saticino    INTEGER REFERENCES temsilci(saticino)))",
    R"(CREATE TABLE bilgisayar (
        bilgisayarid TEXT PRIMARY KEY,
        kullanici    INTEGER NOT NULL REFERENCES kullanici(sirano)))",
    // arama: code, names and OEM numbers folded for case- and
    // Turkish-letter-insensitive search (see TurkishFold.h).
    R"(CREATE TABLE stok (
        stokno        INTEGER PRIMARY KEY,
        barkod        TEXT NOT NULL,
        adi           TEXT NOT NULL,
        digeradi      TEXT NOT NULL DEFAULT '',
        oem1 TEXT NOT NULL DEFAULT '', oem2 TEXT NOT NULL DEFAULT '',
        oem3 TEXT NOT NULL DEFAULT '', oem4 TEXT NOT NULL DEFAULT '',
        oemno         TEXT NOT NULL DEFAULT '',
        finishkod     TEXT NOT NULL DEFAULT '',
        ureticikodu   TEXT NOT NULL DEFAULT '',
        barkodno      TEXT NOT NULL DEFAULT '',
        dpkod         TEXT NOT NULL DEFAULT '',
        pkod          TEXT NOT NULL DEFAULT '',
        birim         TEXT NOT NULL DEFAULT 'ADET',
        marka         TEXT NOT NULL DEFAULT '',
        model         TEXT NOT NULL DEFAULT '',
        anagrup       TEXT NOT NULL DEFAULT '',
        ozelkod       TEXT NOT NULL DEFAULT '',
        kdv           INTEGER NOT NULL DEFAULT 20 CHECK (kdv BETWEEN 0 AND 100),
        listefiyat    REAL NOT NULL DEFAULT 0 CHECK (listefiyat >= 0),
        kampfiyat     REAL NOT NULL DEFAULT 0,
        yeni          INTEGER NOT NULL DEFAULT 0 CHECK (yeni IN (0, 1)),
        kampanya      INTEGER NOT NULL DEFAULT 0 CHECK (kampanya IN (0, 1)),
        durum         INTEGER NOT NULL DEFAULT 0 CHECK (durum BETWEEN 0 AND 5),
        resim         INTEGER NOT NULL DEFAULT 0 CHECK (resim IN (0, 1)),
        kalan         REAL NOT NULL DEFAULT 0,
        alinansiparis REAL NOT NULL DEFAULT 0,
        verilensiparis REAL NOT NULL DEFAULT 0,
        arama         TEXT NOT NULL))",
    "CREATE INDEX stok_barkod ON stok(barkod, stokno)",
    R"(CREATE TABLE sepet (
        sirano        INTEGER PRIMARY KEY AUTOINCREMENT,
        carino        INTEGER NOT NULL REFERENCES cari(carino),
        stokno        INTEGER NOT NULL REFERENCES stok(stokno),
        barkod        TEXT NOT NULL,
        stokadi       TEXT NOT NULL,
        miktar        INTEGER NOT NULL CHECK (miktar > 0),
        birimfiyat    REAL NOT NULL,
        ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,
        netbirimfiyat REAL NOT NULL,
        kdv           REAL NOT NULL,
        tutar         REAL NOT NULL,
        indirimtutar  REAL NOT NULL,
        vergitutari   REAL NOT NULL,
        nettutar      REAL NOT NULL,
        sec           INTEGER NOT NULL DEFAULT 0 CHECK (sec IN (0, 1)),
        kampanya      INTEGER NOT NULL DEFAULT 0,
        verenid       INTEGER NOT NULL DEFAULT 0,
        verilistarihi REAL NOT NULL,
        siparisno     INTEGER NOT NULL DEFAULT 0,
        aciklama      TEXT NOT NULL DEFAULT '',
        kur           TEXT NOT NULL DEFAULT 'TL',
        kurtl         REAL NOT NULL DEFAULT 1))",
    "CREATE INDEX sepet_carino ON sepet(carino, sirano)",
    // Deleted cart lines with the reason the client gives.
    R"(CREATE TABLE sepet_silinen (
        sirano   INTEGER NOT NULL,
        carino   INTEGER NOT NULL,
        stokno   INTEGER NOT NULL,
        miktar   INTEGER NOT NULL,
        aciklama TEXT NOT NULL,
        zaman    REAL NOT NULL))",
};

struct Step {
    const char* const* begin;
    const char* const* end;
};
const std::array<Step, 1> kSteps{{{std::begin(kVersion1), std::end(kVersion1)}}};
} // namespace

int CurrentSchemaVersion() {
    return static_cast<int>(kSteps.size());
}

void EnsureSchema() {
    WriteTransaction tx;
    Run(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    const QVariant stored = RunScalar(QStringLiteral("SELECT MAX(version) FROM schema_version"));
    const int version = stored.isNull() ? 0 : stored.toInt();
    if (version > CurrentSchemaVersion())
        throw StoreError(QStringLiteral("database schema version %1 is newer than this server's (%2)")
                             .arg(version)
                             .arg(CurrentSchemaVersion())
                             .toStdString());
    for (int v = version; v < CurrentSchemaVersion(); ++v) {
        for (auto s = kSteps[v].begin; s != kSteps[v].end; ++s)
            Run(QString::fromUtf8(*s));
        Run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {v + 1});
    }
    tx.commit();
}

} // namespace nervalo

#include "Schema.h"
#include "Database.h"
#include "Passwords.h"
#include <QRegularExpression>
#include <QtGlobal>
#include <array>

namespace nervalo {

namespace {
// Version 1: representatives, current accounts, users bound to workstations,
// the stock catalogue and the cart. Amounts of a cart line are computed when
// the line is written and stored with it, so later orders keep them.
// The catalogue's secondary indexes, named: a bulk load drops them and
// builds them once after the rows are in (see BulkLoadStock).
constexpr const char* kStockBarkod = "CREATE INDEX stok_barkod ON stok(barkod, stokno)";
constexpr const char* kStockNew = "CREATE INDEX stok_yeni ON stok(stokno) WHERE yeni = 1";
constexpr const char* kStockCampaign = "CREATE INDEX stok_kampanya ON stok(stokno) WHERE kampanya = 1";
constexpr const char* kStockSearchInsert =
    "CREATE TRIGGER stok_ara_ekle AFTER INSERT ON stok BEGIN "
    "INSERT INTO stok_ara (rowid, arama) VALUES (new.stokno, new.arama); END";
constexpr const char* kStockSearchPostgres =
    "CREATE INDEX stok_arama_trgm ON stok USING gin (arama public.gin_trgm_ops)";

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
    kStockBarkod,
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

// Version 2: orders and their lines, delivery kinds and carriers, invoices
// with their lines (the stock movements), collections and card payments,
// announcements, advertisements, banners, settings, item pictures, request
// mails, idempotency keys and the counters behind new numbers. The
// statement of an account is the view carihareket over invoices and
// collections.
const char* const kVersion2[] = {
    "CREATE TABLE sayac (ad TEXT PRIMARY KEY, deger INTEGER NOT NULL)",
    kStockNew,
    kStockCampaign,
    R"(CREATE TABLE teslimtur (
        id   INTEGER PRIMARY KEY,
        adi  TEXT NOT NULL,
        sira INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE kargotur (
        id   INTEGER PRIMARY KEY,
        adi  TEXT NOT NULL,
        sira INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE kargofirma (
        sirano INTEGER PRIMARY KEY,
        turid  INTEGER NOT NULL REFERENCES kargotur(id),
        adi    TEXT NOT NULL,
        uyari  TEXT NOT NULL DEFAULT ''))",
    // durum: the stage, numbered as the staff's order lists are: 2 received,
    // 3 approved, 4 seen, 5 partly prepared, 6 prepared, 7 dispatched.
    R"(CREATE TABLE siparis (
        idno         INTEGER PRIMARY KEY,
        carino       INTEGER NOT NULL REFERENCES cari(carino),
        tarih        REAL NOT NULL,
        verenid      INTEGER NOT NULL DEFAULT 0,
        teslimid     INTEGER NOT NULL REFERENCES teslimtur(id),
        kargoturid   INTEGER NOT NULL REFERENCES kargotur(id),
        kargofirmaid INTEGER NOT NULL REFERENCES kargofirma(sirano),
        aciklama     TEXT NOT NULL DEFAULT '',
        alannotu     TEXT NOT NULL DEFAULT '',
        saticinotu   TEXT NOT NULL DEFAULT '',
        durum        INTEGER NOT NULL DEFAULT 2 CHECK (durum BETWEEN 2 AND 7),
        kur          TEXT NOT NULL DEFAULT 'TL',
        kurtl        REAL NOT NULL DEFAULT 1))",
    "CREATE INDEX siparis_carino ON siparis(carino, idno)",
    "CREATE INDEX siparis_durum ON siparis(durum, carino)",
    "CREATE INDEX siparis_tarih ON siparis(tarih)",
    // A line keeps the number (sirano) it had in the cart; stokharno is the
    // number of its stock movement. The open balance is miktar - teslimedilen;
    // iptal keeps what was cancelled of it.
    R"(CREATE TABLE siparissatir (
        sirano        INTEGER PRIMARY KEY,
        stokharno     INTEGER NOT NULL UNIQUE,
        idno          INTEGER NOT NULL REFERENCES siparis(idno),
        stokno        INTEGER NOT NULL REFERENCES stok(stokno),
        barkod        TEXT NOT NULL,
        stokadi       TEXT NOT NULL,
        miktar        INTEGER NOT NULL CHECK (miktar >= 0),
        teslimedilen  INTEGER NOT NULL DEFAULT 0 CHECK (teslimedilen >= 0),
        iptal         INTEGER NOT NULL DEFAULT 0,
        birimfiyat    REAL NOT NULL,
        ilkfiyat      REAL NOT NULL,
        ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,
        netbirimfiyat REAL NOT NULL,
        kdv           REAL NOT NULL,
        tutar         REAL NOT NULL,
        indirimtutar  REAL NOT NULL,
        vergitutari   REAL NOT NULL,
        nettutar      REAL NOT NULL,
        kampanya      INTEGER NOT NULL DEFAULT 0,
        verenid       INTEGER NOT NULL DEFAULT 0,
        verilistarihi REAL NOT NULL,
        aciklama      TEXT NOT NULL DEFAULT '',
        kur           TEXT NOT NULL DEFAULT 'TL',
        kurtl         REAL NOT NULL DEFAULT 1,
        CHECK (teslimedilen <= miktar)))",
    "CREATE INDEX siparissatir_idno ON siparissatir(idno, sirano)",
    "CREATE INDEX siparissatir_stokno ON siparissatir(stokno)",
    // alacak 1: a return invoice (credit); 0: a sales invoice (debit). The
    // totals are those of the lines, fixed when the invoice is written.
    R"(CREATE TABLE fatura (
        idno          INTEGER PRIMARY KEY,
        carino        INTEGER NOT NULL REFERENCES cari(carino),
        evrakseri     TEXT NOT NULL,
        evraksira     INTEGER NOT NULL,
        tarih         REAL NOT NULL,
        tip           TEXT NOT NULL,
        alacak        INTEGER NOT NULL DEFAULT 0 CHECK (alacak IN (0, 1)),
        saticino      INTEGER REFERENCES temsilci(saticino),
        vade          INTEGER NOT NULL DEFAULT 0,
        siparisidno   INTEGER REFERENCES siparis(idno),
        irsaliyeno    TEXT NOT NULL DEFAULT '',
        aciklama      TEXT NOT NULL DEFAULT '',
        toplam        REAL NOT NULL DEFAULT 0,
        toplamindirim REAL NOT NULL DEFAULT 0,
        matrah        REAL NOT NULL DEFAULT 0,
        kdvtutar      REAL NOT NULL DEFAULT 0,
        kdvdahil      REAL NOT NULL DEFAULT 0,
        UNIQUE (evrakseri, evraksira)))",
    "CREATE INDEX fatura_carino ON fatura(carino, tarih)",
    R"(CREATE TABLE stokhar (
        no            INTEGER PRIMARY KEY,
        faturaidno    INTEGER NOT NULL REFERENCES fatura(idno),
        stokno        INTEGER NOT NULL REFERENCES stok(stokno),
        siparissatir  INTEGER REFERENCES siparissatir(sirano),
        miktar        REAL NOT NULL,
        birimfiyat    REAL NOT NULL,
        ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0,
        ind3 REAL NOT NULL DEFAULT 0, ind4 REAL NOT NULL DEFAULT 0,
        kdv           REAL NOT NULL,
        tutar         REAL NOT NULL,
        indirim       REAL NOT NULL,
        masraf        REAL NOT NULL DEFAULT 0,
        netbirimfiyat REAL NOT NULL,
        nettutar      REAL NOT NULL,
        vergi         REAL NOT NULL,
        aciklama      TEXT NOT NULL DEFAULT ''))",
    "CREATE INDEX stokhar_fatura ON stokhar(faturaidno, no)",
    "CREATE INDEX stokhar_stokno ON stokhar(stokno)",
    R"(CREATE TABLE sanalpos (
        sirano    INTEGER PRIMARY KEY,
        carino    INTEGER NOT NULL REFERENCES cari(carino),
        tarih     REAL NOT NULL,
        tutar     REAL NOT NULL CHECK (tutar > 0),
        kartsahibi TEXT NOT NULL,
        kartno    TEXT NOT NULL,
        banka     TEXT NOT NULL,
        taksit    INTEGER NOT NULL DEFAULT 1,
        onaykodu  TEXT NOT NULL))",
    R"(CREATE TABLE tahsilat (
        idno       INTEGER PRIMARY KEY,
        carino     INTEGER NOT NULL REFERENCES cari(carino),
        evrakno    TEXT NOT NULL UNIQUE,
        tarih      REAL NOT NULL,
        tur        TEXT NOT NULL CHECK (tur IN ('Tahsilat', 'Tediye')),
        cins       TEXT NOT NULL,
        vade       REAL NOT NULL,
        tutar      REAL NOT NULL CHECK (tutar > 0),
        aciklama   TEXT NOT NULL DEFAULT '',
        ref        TEXT NOT NULL DEFAULT '',
        sanalposno INTEGER REFERENCES sanalpos(sirano),
        kur        TEXT NOT NULL DEFAULT 'TL',
        kurtl      REAL NOT NULL DEFAULT 1))",
    "CREATE INDEX tahsilat_carino ON tahsilat(carino, tarih)",
    R"(CREATE VIEW carihareket AS
        SELECT carino, tarih, tip AS turadi, evrakseri || evraksira AS evrak,
               CASE WHEN alacak = 0 THEN kdvdahil ELSE 0 END AS borc,
               CASE WHEN alacak = 1 THEN kdvdahil ELSE 0 END AS alacak,
               'TL' AS kur, idno, aciklama, vade AS vadegun, 1 AS sira
        FROM fatura
        UNION ALL
        SELECT carino, tarih, tur, evrakno,
               CASE WHEN tur = 'Tediye' THEN tutar ELSE 0 END,
               CASE WHEN tur = 'Tahsilat' THEN tutar ELSE 0 END,
               kur, idno, aciklama, 0, 2
        FROM tahsilat)",
    // tur 1: an announcement screen; 2: an opening advertisement.
    R"(CREATE TABLE duyuru (
        sirano INTEGER PRIMARY KEY,
        tur    INTEGER NOT NULL CHECK (tur IN (1, 2)),
        sira   INTEGER NOT NULL DEFAULT 0,
        baslik TEXT NOT NULL DEFAULT '',
        arama  TEXT NOT NULL DEFAULT '',
        resim  BLOB,
        aktif  INTEGER NOT NULL DEFAULT 1 CHECK (aktif IN (0, 1))))",
    // yer 1: header (GIF), 2: upper (GIF), 3: lower (BMP).
    R"(CREATE TABLE banner (
        yer   INTEGER PRIMARY KEY CHECK (yer BETWEEN 1 AND 3),
        resim BLOB NOT NULL))",
    "CREATE TABLE ayar (anahtar TEXT PRIMARY KEY, deger TEXT NOT NULL)",
    R"(CREATE TABLE stokresim (
        stokno INTEGER PRIMARY KEY REFERENCES stok(stokno),
        tur    TEXT NOT NULL,
        resim  BLOB NOT NULL))",
    // The outbox of request mails: what the dealers asked for, until the
    // distributor's mail process takes it.
    R"(CREATE TABLE istek (
        sirano       INTEGER PRIMARY KEY,
        zaman        REAL NOT NULL,
        kaynak       TEXT NOT NULL,
        bilgisayarid TEXT NOT NULL,
        baslik       TEXT NOT NULL,
        firmaadi TEXT NOT NULL, adres1 TEXT NOT NULL, adres2 TEXT NOT NULL,
        ilce TEXT NOT NULL, sehir TEXT NOT NULL, telefon TEXT NOT NULL, fax TEXT NOT NULL,
        vd TEXT NOT NULL, vn TEXT NOT NULL, yetkili TEXT NOT NULL,
        kullaniciadi TEXT NOT NULL, sifre TEXT NOT NULL, mail TEXT NOT NULL,
        kargoambar TEXT NOT NULL, konu TEXT NOT NULL,
        carino       INTEGER NOT NULL DEFAULT 0,
        gonderildi   INTEGER NOT NULL DEFAULT 0))",
    // The answers of data-changing calls by their Idempotency-Key.
    R"(CREATE TABLE istekanahtar (
        anahtar    TEXT PRIMARY KEY,
        metod      TEXT NOT NULL,
        ozet       TEXT NOT NULL,
        durum      INTEGER NOT NULL,
        icerikturu TEXT NOT NULL,
        govde      BLOB NOT NULL,
        zaman      REAL NOT NULL))",
    "CREATE INDEX istekanahtar_zaman ON istekanahtar(zaman)",
};

// Version 3: no password is kept in a readable form. The users' passwords
// and the passwords asked for in request mails become argon2id hashes (the
// columns are renamed so nothing writes plain text into them by mistake);
// sessions of signed-in users live here so that several servers on one
// database share them and a restart keeps them; failed sign-ins are counted
// here for the same reason.
const char* const kVersion3[] = {
    "ALTER TABLE kullanici RENAME COLUMN sifre TO sifreozet",
    "ALTER TABLE istek RENAME COLUMN sifre TO sifreozet",
    // anahtar: the SHA-256 of the token, never the token itself. carino is
    // the dealer's account, 0 for staff.
    R"(CREATE TABLE oturum (
        anahtar      TEXT PRIMARY KEY,
        kullanici    INTEGER NOT NULL REFERENCES kullanici(sirano),
        musteritipi  INTEGER NOT NULL,
        bilgisayarid TEXT NOT NULL,
        carino       INTEGER NOT NULL DEFAULT 0,
        acilis       REAL NOT NULL,
        sonkullanim  REAL NOT NULL))",
    "CREATE INDEX oturum_kullanici ON oturum(kullanici)",
    "CREATE INDEX oturum_sonkullanim ON oturum(sonkullanim)",
    // anahtar: "user:NAME" or "address:PEER".
    R"(CREATE TABLE girishata (
        anahtar TEXT PRIMARY KEY,
        sayi    INTEGER NOT NULL,
        son     REAL NOT NULL))",
};

// Hashes what version 2 kept in plain text, once.
void HashStoredPasswords() {
    struct Column {
        const char* table;
        const char* key;
    };
    for (const Column c : {Column{"kullanici", "sirano"}, Column{"istek", "sirano"}}) {
        QSqlQuery q = Run(QStringLiteral("SELECT %1, sifreozet FROM %2 WHERE sifreozet <> ''")
                              .arg(QLatin1String(c.key), QLatin1String(c.table)));
        QList<std::pair<QVariant, QString>> plain;
        while (q.next())
            if (!IsPasswordHash(q.value(1).toString()))
                plain.append({q.value(0), q.value(1).toString()});
        for (const auto& [key, password] : plain)
            Run(QStringLiteral("UPDATE %1 SET sifreozet = ? WHERE %2 = ?")
                    .arg(QLatin1String(c.table), QLatin1String(c.key)),
                {HashPassword(password), key});
    }
}

// The search index of the catalogue, one per database kind: trigrams of the
// folded search text, so that a part of a code or name is found without
// reading every item.
const char* const kVersion2Sqlite[] = {
    "CREATE VIRTUAL TABLE stok_ara USING fts5(arama, content='stok', content_rowid='stokno', "
    "tokenize='trigram')",
    kStockSearchInsert,
    "CREATE TRIGGER stok_ara_sil AFTER DELETE ON stok BEGIN "
    "INSERT INTO stok_ara (stok_ara, rowid, arama) VALUES ('delete', old.stokno, old.arama); END",
    "CREATE TRIGGER stok_ara_degis AFTER UPDATE OF arama ON stok BEGIN "
    "INSERT INTO stok_ara (stok_ara, rowid, arama) VALUES ('delete', old.stokno, old.arama); "
    "INSERT INTO stok_ara (rowid, arama) VALUES (new.stokno, new.arama); END",
    "INSERT INTO stok_ara (stok_ara) VALUES ('rebuild')",
};
const char* const kVersion2Postgres[] = {
    "CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public",
    kStockSearchPostgres,
};

struct Statements {
    const char* const* begin = nullptr;
    const char* const* end = nullptr;
};
struct Step {
    Statements common, sqlite, postgres;
    void (*after)() = nullptr; // work in code after the statements
};
const std::array<Step, 3> kSteps{{
    {{std::begin(kVersion1), std::end(kVersion1)}, {}, {}},
    {{std::begin(kVersion2), std::end(kVersion2)},
     {std::begin(kVersion2Sqlite), std::end(kVersion2Sqlite)},
     {std::begin(kVersion2Postgres), std::end(kVersion2Postgres)}},
    {{std::begin(kVersion3), std::end(kVersion3)}, {}, {}, &HashStoredPasswords},
}};

// The schema is written for SQLite; PostgreSQL spells three types otherwise.
QString ForDialect(const char* statement) {
    QString sql = QString::fromUtf8(statement);
    if (CurrentDialect() == Dialect::Postgres) {
        static const QRegularExpression real(QStringLiteral("\\bREAL\\b"));
        static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"));
        sql.replace(QLatin1String("PRIMARY KEY AUTOINCREMENT"), QLatin1String("PRIMARY KEY"))
            .replace(real, QStringLiteral("DOUBLE PRECISION"))
            .replace(blob, QStringLiteral("BYTEA"));
    }
    return sql;
}

void RunAll(const Statements& s) {
    for (auto p = s.begin; p != s.end; ++p)
        Exec(ForDialect(*p));
}

// The trigram index needs the pg_trgm extension, which a role without the
// right to create it may not get: the search then works without the index.
void RunOptional(const Statements& s) {
    try {
        WriteTransaction savepoint;
        RunAll(s);
        savepoint.commit();
    } catch (const StoreError& e) {
        qWarning("nervalo-server: the stock search runs without its index: %s", e.what());
    }
}
} // namespace

void BulkLoadStock(const std::function<void()>& load) {
    WriteTransaction tx;
    const bool sqlite = CurrentDialect() == Dialect::Sqlite;
    const bool searchIndex =
        sqlite || RunScalar(QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = 'stok_arama_trgm' "
                                           "AND schemaname = current_schema()"))
                      .isValid();
    Exec(QStringLiteral("DROP INDEX stok_barkod"));
    Exec(QStringLiteral("DROP INDEX stok_yeni"));
    Exec(QStringLiteral("DROP INDEX stok_kampanya"));
    if (sqlite)
        Exec(QStringLiteral("DROP TRIGGER stok_ara_ekle"));
    else if (searchIndex)
        Exec(QStringLiteral("DROP INDEX stok_arama_trgm"));
    load();
    for (const char* index : {kStockBarkod, kStockNew, kStockCampaign})
        Exec(QString::fromUtf8(index));
    if (sqlite) {
        Exec(QStringLiteral("INSERT INTO stok_ara (rowid, arama) SELECT stokno, arama FROM stok"));
        Exec(QString::fromUtf8(kStockSearchInsert));
    } else if (searchIndex) {
        Exec(QString::fromUtf8(kStockSearchPostgres));
    }
    tx.commit();
}

int CurrentSchemaVersion() {
    return static_cast<int>(kSteps.size());
}

void EnsureSchema() {
    WriteTransaction tx;
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    const QVariant stored = RunScalar(QStringLiteral("SELECT MAX(version) FROM schema_version"));
    const int version = stored.isNull() ? 0 : stored.toInt();
    if (version > CurrentSchemaVersion())
        throw StoreError(QStringLiteral("database schema version %1 is newer than this server's (%2)")
                             .arg(version)
                             .arg(CurrentSchemaVersion())
                             .toStdString());
    for (int v = version; v < CurrentSchemaVersion(); ++v) {
        RunAll(kSteps[v].common);
        if (CurrentDialect() == Dialect::Sqlite)
            RunAll(kSteps[v].sqlite);
        else
            RunOptional(kSteps[v].postgres);
        if (kSteps[v].after)
            kSteps[v].after();
        Run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {v + 1});
    }
    tx.commit();
}

} // namespace nervalo

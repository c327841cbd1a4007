/*
 * Builds the field tables for the customer card and the announcement screen. Each table is a
 * function-local static, so the span it returns stays valid for the rest of the program. The
 * screen list has no table and is handled by hand-written Marshal and Unmarshal overloads.
 */
#include "mobilstok.h"

namespace nervalo {

std::span<const RecordField<TMobilCariBilgisi>> TMobilCariBilgisi::Fields() {
    using R = TMobilCariBilgisi;
    // Text, double and int32 fields are mixed here; the member pointer's type picks the JSON
    // conversion for each entry.
    static const RecordField<R> fields[] = {
        NERVALO_FIELD(R, BILGISAYARID), NERVALO_FIELD(R, SEHIR),        NERVALO_FIELD(R, FAX1),
        NERVALO_FIELD(R, SATICIMAIL),   NERVALO_FIELD(R, SATICIADI),    NERVALO_FIELD(R, CARIADI),
        NERVALO_FIELD(R, EMAIL),        NERVALO_FIELD(R, VERGIDAIRESI), NERVALO_FIELD(R, YETKILI),
        NERVALO_FIELD(R, AltGrup),      NERVALO_FIELD(R, TEL2),         NERVALO_FIELD(R, SIFRE),
        NERVALO_FIELD(R, GSM),          NERVALO_FIELD(R, TEL1),         NERVALO_FIELD(R, ADRES2),
        NERVALO_FIELD(R, TLBORC),       NERVALO_FIELD(R, TLALACAK),     NERVALO_FIELD(R, ADRES1),
        NERVALO_FIELD(R, ULKE),         NERVALO_FIELD(R, AnaGrup),      NERVALO_FIELD(R, CARINO),
        NERVALO_FIELD(R, TLBAKIYE),     NERVALO_FIELD(R, VERGINO),      NERVALO_FIELD(R, MAIL),
        NERVALO_FIELD(R, OzelKod),      NERVALO_FIELD(R, KULLANICIADI), NERVALO_FIELD(R, SATICITELEFON),
        NERVALO_FIELD(R, CARIKOD),      NERVALO_FIELD(R, FAX2),         NERVALO_FIELD(R, ILCE),
    };
    return fields;
}

std::span<const RecordField<TAcilisEkran>> TAcilisEkran::Fields() {
    using R = TAcilisEkran;
    // SiraNo must arrive as a whole number; the other three fields are text.
    static const RecordField<R> fields[] = {NERVALO_FIELD(R, SiraNo), NERVALO_FIELD(R, Resim),
                                            NERVALO_FIELD(R, Baslik), NERVALO_FIELD(R, Arama)};
    return fields;
}

} // namespace nervalo

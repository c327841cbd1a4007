/*
 * Builds the field tables for the three login-unit records. Each table is a function-local static
 * built on the first call, so the span it returns stays valid for the rest of the program.
 * Marshal, Unmarshal and Kopyala go through these tables only, so a field left out here is neither
 * sent, read nor copied.
 */
#include "baglanti.h"

namespace nervalo {

std::span<const RecordField<TSonucBilgisi>> TSonucBilgisi::Fields() {
    using R = TSonucBilgisi;
    // Unmarshal reads fields in this order, so the first bad field in this list is the one its
    // error names.
    static const RecordField<R> fields[] = {
        NERVALO_FIELD(R, BILGISAYARID),  NERVALO_FIELD(R, SaticiMail),
        NERVALO_FIELD(R, Sirano),        NERVALO_FIELD(R, CariAdi),
        NERVALO_FIELD(R, SIFRE),         NERVALO_FIELD(R, SaticiNo),
        NERVALO_FIELD(R, CARINO),        NERVALO_FIELD(R, AKTIF),
        NERVALO_FIELD(R, Kullanicimail), NERVALO_FIELD(R, ADI),
        NERVALO_FIELD(R, SaticiTelefon), NERVALO_FIELD(R, carikod),
        NERVALO_FIELD(R, Varmi),         NERVALO_FIELD(R, SaticiAdi),
        NERVALO_FIELD(R, BilgiSayarAdi), NERVALO_FIELD(R, Disip),
        NERVALO_FIELD(R, Icip),          NERVALO_FIELD(R, BilgisayarKullanici),
        NERVALO_FIELD(R, MusteriTipi),   NERVALO_FIELD(R, Version),
    };
    return fields;
}

std::span<const RecordField<TSiparisDipAyrinti>> TSiparisDipAyrinti::Fields() {
    using R = TSiparisDipAyrinti;
    // Every field of the order footer is text.
    static const RecordField<R> fields[] = {
        NERVALO_FIELD(R, SizinMesaj), NERVALO_FIELD(R, Durumu),     NERVALO_FIELD(R, Veren),
        NERVALO_FIELD(R, Kargo),      NERVALO_FIELD(R, BizimMesaj), NERVALO_FIELD(R, TeslimCinsi),
        NERVALO_FIELD(R, KargoCinsi), NERVALO_FIELD(R, SaticiNotu),
    };
    return fields;
}

std::span<const RecordField<TTusSonuclari>> TTusSonuclari::Fields() {
    using R = TTusSonuclari;
    // Every counter is an int32 and must arrive as a whole number.
    static const RecordField<R> fields[] = {
        NERVALO_FIELD(R, Alindi),     NERVALO_FIELD(R, Onaylandi),  NERVALO_FIELD(R, ParcaliHazirlandi),
        NERVALO_FIELD(R, SevkEdildi), NERVALO_FIELD(R, Hazirlandi), NERVALO_FIELD(R, Goruldu),
    };
    return fields;
}

} // namespace nervalo

#pragma once
// Records of the login unit: the login record, the order footer and the
// order-status counters. Setters store their value unchanged; nothing here
// validates. Wire names are the F-prefixed field names.
#include "RecordField.h"

namespace nervalo {

// Login record: signed-in user, current account, representative, workstation.
class TSonucBilgisi final {
public:
    static constexpr const char* TypeName = "baglantiu.TSonucBilgisi";
    TSonucBilgisi() = default; // Create: texts empty, numbers 0, MusteriTipi and Version 1
    void Kopyala(const TSonucBilgisi& source) { CopyFields(*this, source); }
    static std::span<const RecordField<TSonucBilgisi>> Fields();

    NERVALO_PROP(QString, BILGISAYARID);
    NERVALO_PROP(QString, SaticiMail);
    NERVALO_PROP(qint32, Sirano) = 0;
    NERVALO_PROP(QString, CariAdi);
    NERVALO_PROP(QString, SIFRE);
    NERVALO_PROP(qint32, SaticiNo) = 0;
    NERVALO_PROP(qint32, CARINO) = 0;
    NERVALO_PROP(qint32, AKTIF) = 0;
    NERVALO_PROP(QString, Kullanicimail);
    NERVALO_PROP(QString, ADI);
    NERVALO_PROP(QString, SaticiTelefon);
    NERVALO_PROP(QString, carikod);
    NERVALO_PROP(bool, Varmi) = false;
    NERVALO_PROP(QString, SaticiAdi);
    NERVALO_PROP(QString, BilgiSayarAdi);
    NERVALO_PROP(QString, Disip);
    NERVALO_PROP(QString, Icip);
    NERVALO_PROP(QString, BilgisayarKullanici);
    NERVALO_PROP(qint32, MusteriTipi) = 1;
    NERVALO_PROP(qint32, Version) = 1;
};

// Order footer.
class TSiparisDipAyrinti final {
public:
    static constexpr const char* TypeName = "baglantiu.TSiparisDipAyrinti";
    void Kopyala(const TSiparisDipAyrinti& source) { CopyFields(*this, source); }
    static std::span<const RecordField<TSiparisDipAyrinti>> Fields();

    NERVALO_PROP(QString, SizinMesaj);
    NERVALO_PROP(QString, Durumu);
    NERVALO_PROP(QString, Veren);
    NERVALO_PROP(QString, Kargo);
    NERVALO_PROP(QString, BizimMesaj);
    NERVALO_PROP(QString, TeslimCinsi);
    NERVALO_PROP(QString, KargoCinsi);
    NERVALO_PROP(QString, SaticiNotu);
};

// Order-status counters.
class TTusSonuclari final {
public:
    static constexpr const char* TypeName = "baglantiu.TTusSonuclari";
    void Kopyala(const TTusSonuclari& source) { CopyFields(*this, source); }
    static std::span<const RecordField<TTusSonuclari>> Fields();

    NERVALO_PROP(qint32, Alindi) = 0;
    NERVALO_PROP(qint32, Onaylandi) = 0;
    NERVALO_PROP(qint32, ParcaliHazirlandi) = 0;
    NERVALO_PROP(qint32, SevkEdildi) = 0;
    NERVALO_PROP(qint32, Hazirlandi) = 0;
    NERVALO_PROP(qint32, Goruldu) = 0;
};

} // namespace nervalo

#pragma once
// Records of the mobile-stock unit: the customer card and the announcement
// screens.
#include "RecordField.h"
#include <QList>
#include <memory>

namespace nervalo {

// Customer card.
class TMobilCariBilgisi final {
public:
    static constexpr const char* TypeName = "mobilstokunit.TMobilCariBilgisi";
    void Kopyala(const TMobilCariBilgisi& source) { CopyFields(*this, source); }
    static std::span<const RecordField<TMobilCariBilgisi>> Fields();

    NERVALO_PROP(QString, BILGISAYARID);
    NERVALO_PROP(QString, SEHIR);
    NERVALO_PROP(QString, FAX1);
    NERVALO_PROP(QString, SATICIMAIL);
    NERVALO_PROP(QString, SATICIADI);
    NERVALO_PROP(QString, CARIADI);
    NERVALO_PROP(QString, EMAIL);
    NERVALO_PROP(QString, VERGIDAIRESI);
    NERVALO_PROP(QString, YETKILI);
    NERVALO_PROP(QString, AltGrup);
    NERVALO_PROP(QString, TEL2);
    NERVALO_PROP(QString, SIFRE);
    NERVALO_PROP(QString, GSM);
    NERVALO_PROP(QString, TEL1);
    NERVALO_PROP(QString, ADRES2);
    NERVALO_PROP(double, TLBORC) = 0;
    NERVALO_PROP(double, TLALACAK) = 0;
    NERVALO_PROP(QString, ADRES1);
    NERVALO_PROP(QString, ULKE);
    NERVALO_PROP(QString, AnaGrup);
    NERVALO_PROP(qint32, CARINO) = 0;
    NERVALO_PROP(double, TLBAKIYE) = 0;
    NERVALO_PROP(QString, VERGINO);
    NERVALO_PROP(QString, MAIL);
    NERVALO_PROP(QString, OzelKod);
    NERVALO_PROP(QString, KULLANICIADI);
    NERVALO_PROP(QString, SATICITELEFON);
    NERVALO_PROP(QString, CARIKOD);
    NERVALO_PROP(QString, FAX2);
    NERVALO_PROP(QString, ILCE);
};

// One announcement or advertisement screen; the picture travels as text.
class TAcilisEkran final {
public:
    static constexpr const char* TypeName = "mobilstokunit.TAcilisEkran";
    static std::span<const RecordField<TAcilisEkran>> Fields();

    NERVALO_PROP(qint32, SiraNo) = 0;
    NERVALO_PROP(QString, Resim);
    NERVALO_PROP(QString, Baslik);
    NERVALO_PROP(QString, Arama);
};

// The list of screens. The screens are shared, not owned: dropping the list
// leaves every screen alive for whoever else holds it.
class TAcilisEkranlariki final {
public:
    static constexpr const char* TypeName = "mobilstokunit.TAcilisEkranlariki";
    using Screens = QList<std::shared_ptr<TAcilisEkran>>;

    const Screens& Ekranlar() const { return FEkranlar; }
    void SetEkranlar(const Screens& v) { FEkranlar = v; }

private:
    Screens FEkranlar;
};

} // namespace nervalo

// The typed methods: each one names its remote method and passes its
// arguments in declared order; the shared work is in RemoteCall.cpp.
#include "RemoteCall.h"
#include "TServerMethods1Client.h"

namespace nervalo {

// AsPacket takes the temporary Reply as an rvalue and returns the Table by value, so the caller
// owns it.
Table TServerMethods1Client::SepetVer2(qint32 carino) {
    return AsPacket(Call("SepetVer2", {carino}));
}

// Hands back a pointer rather than a value; see the ownership rule for readers.
TableReader* TServerMethods1Client::OncekiSiparisler(qint32 carino) {
    return AsReader(Call("OncekiSiparisler", {carino}));
}

TableReader* TServerMethods1Client::CariEkstreVer(qint32 carino) {
    return AsReader(Call("CariEkstreVer", {carino}));
}

// The first argument goes out under the parameter name cario, followed by satici.
Table TServerMethods1Client::KampanyaliVer2(qint32 cario, qint32 satici) {
    return AsPacket(Call("KampanyaliVer2", {cario, satici}));
}

TableReader* TServerMethods1Client::BakiyelerVer2(qint32 carino) {
    return AsReader(Call("BakiyelerVer2", {carino}));
}

// AsRecord reads the reply as the record type named by its template argument.
TSonucBilgisi* TServerMethods1Client::BuyukGetir(const QString& idsi) {
    return AsRecord<TSonucBilgisi>(Call("BuyukGetir", {idsi}));
}

// boy is never sent. AsStream fills it from the reply, so only stokno goes to the server.
QIODevice* TServerMethods1Client::ResimVer5(qint32 stokno, qint64& boy) {
    return AsStream(Call("ResimVer5", {stokno}), boy);
}

QIODevice* TServerMethods1Client::SAnalPosPdfVer(qint32 sirano, qint64& boy) {
    return AsStream(Call("SAnalPosPdfVer", {sirano}), boy);
}

// Here the login record is the second argument, after kod, not the first. It is passed by value,
// so the caller's unique_ptr is already empty when the call begins.
Table TServerMethods1Client::StokAraGetir(const QString& kod, std::unique_ptr<TSonucBilgisi> bilgi) {
    return AsPacket(Call("StokAraGetir", {kod, Consume(bilgi)}));
}

Table TServerMethods1Client::YenilerVer2(qint32 carino) {
    return AsPacket(Call("YenilerVer2", {carino}));
}

// The empty list calls the remote method with no arguments.
TableReader* TServerMethods1Client::TeslimVer() {
    return AsReader(Call("TeslimVer", {}));
}

TableReader* TServerMethods1Client::KargoVer() {
    return AsReader(Call("KargoVer", {}));
}

TableReader* TServerMethods1Client::KargolarVer(qint32 gn) {
    return AsReader(Call("KargolarVer", {gn}));
}

qint32 TServerMethods1Client::SepetEkle2(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
                                         const QString& barkod, const QString& stokadi, double miktar,
                                         double kdv, double fiyat, double ind1, qint32 verenid, qint32 k,
                                         double ind2, double ind3, double ind4) {
    // A braced list is evaluated left to right, so Consume runs first. The qint32, double and
    // QString values become QJsonValue elements. The order must match the remote signature, with k
    // between verenid and ind2.
    return AsInteger(Call("SepetEkle2", {Consume(bilgim), carino, stokno, barkod, stokadi, miktar, kdv, fiyat,
                                         ind1, verenid, k, ind2, ind3, ind4}));
}

qint32 TServerMethods1Client::SepetGuncelle2(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino,
                                             qint32 stokno, const QString& barkod, const QString& stokadi,
                                             double miktar, double kdv, double fiyat, double ind1,
                                             qint32 verenid, qint32 _sepetsirano, double ind2, double ind3,
                                             double ind4) {
    // Same layout as SepetEkle2, except that _sepetsirano takes the place of k.
    return AsInteger(Call("SepetGuncelle2", {Consume(bilgim), carino, stokno, barkod, stokadi, miktar, kdv,
                                             fiyat, ind1, verenid, _sepetsirano, ind2, ind3, ind4}));
}

qint32 TServerMethods1Client::SepetHepsiniSil(std::unique_ptr<TSonucBilgisi> bilgi) {
    // The record is the only argument, and the answer is read as an integer.
    return AsInteger(Call("SepetHepsiniSil", {Consume(bilgi)}));
}

qint32 TServerMethods1Client::SepetSatirSil(std::unique_ptr<TSonucBilgisi> bilgi, qint32 satirno,
                                            const QString& aciklamam) {
    // The record comes first, then satirno and aciklamam.
    return AsInteger(Call("SepetSatirSil", {Consume(bilgi), satirno, aciklamam}));
}

bool TServerMethods1Client::SiparisKaydet(std::unique_ptr<TSonucBilgisi> BB, qint32 _carino, qint32 _teslim,
                                          qint32 _kargo, const QString& _aciklama, qint32 _verenid,
                                          qint32 _kargoyeni) {
    // The reply is read as a boolean, not an integer as in the basket calls.
    return AsBoolean(
        Call("SiparisKaydet", {Consume(BB), _carino, _teslim, _kargo, _aciklama, _verenid, _kargoyeni}));
}

TableReader* TServerMethods1Client::SiparisAyrintisi2(qint32 carino, qint32 idnosu) {
    // carino comes before idnosu, as in FaturaGetir.
    return AsReader(Call("SiparisAyrintisi2", {carino, idnosu}));
}

TableReader* TServerMethods1Client::FaturaGetir(qint32 carino, qint32 idnosu) {
    return AsReader(Call("FaturaGetir", {carino, idnosu}));
}

TableReader* TServerMethods1Client::FaturaAltGetir(qint32 idnosu) {
    // Only idnosu is sent, and the reply comes back as a reader.
    return AsReader(Call("FaturaAltGetir", {idnosu}));
}

TableReader* TServerMethods1Client::Tahsilat(qint32 idnosu) {
    return AsReader(Call("Tahsilat", {idnosu}));
}

qint32 TServerMethods1Client::SanalposSiranoVer(qint32 idnosu) {
    // Takes one integer in and returns one integer.
    return AsInteger(Call("SanalposSiranoVer", {idnosu}));
}

qint32 TServerMethods1Client::BakiyeDuzenle(std::unique_ptr<TSonucBilgisi> k, qint32 stokno,
                                            qint32 sepetsirano, qint32 siparissirano, double Adet,
                                            double Bakiye, const QString& barkod) {
    // BakiyeDuzenle and BakiyeDegistir send the same argument list and differ only in the remote
    // method they name.
    return AsInteger(
        Call("BakiyeDuzenle", {Consume(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod}));
}

qint32 TServerMethods1Client::BakiyeDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno,
                                             qint32 sepetsirano, qint32 siparissirano, double Adet,
                                             double Bakiye, const QString& barkod) {
    return AsInteger(
        Call("BakiyeDegistir", {Consume(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod}));
}

qint32 TServerMethods1Client::BakiyeFiyatDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno,
                                                  qint32 sepetsirano, qint32 siparissirano, double Adet,
                                                  double Bakiye, const QString& barkod, double fiyat,
                                                  double ind) {
    // Same as BakiyeDegistir, plus fiyat and ind at the end.
    return AsInteger(Call("BakiyeFiyatDegistir", {Consume(k), stokno, sepetsirano, siparissirano, Adet,
                                                  Bakiye, barkod, fiyat, ind}));
}

TSiparisDipAyrinti* TServerMethods1Client::SiparisAytintisiDip(qint32 carino, qint32 siranosu) {
    // The string literal, not the C++ name, selects the remote method, so renaming the method must
    // leave the literal as it is.
    return AsRecord<TSiparisDipAyrinti>(Call("SiparisAytintisiDip", {carino, siranosu}));
}

TableReader* TServerMethods1Client::CariAra(std::unique_ptr<TSonucBilgisi> bil, const QString& aranan) {
    // The record comes first, then the search text.
    return AsReader(Call("CariAra", {Consume(bil), aranan}));
}

qint32 TServerMethods1Client::SepetSayisi(std::unique_ptr<TSonucBilgisi> bil) {
    return AsInteger(Call("SepetSayisi", {Consume(bil)}));
}

TTusSonuclari* TServerMethods1Client::TusSonuclariVer(std::unique_ptr<TSonucBilgisi> bil) {
    // Sends a record and reads a different record type back.
    return AsRecord<TTusSonuclari>(Call("TusSonuclariVer", {Consume(bil)}));
}

TableReader* TServerMethods1Client::CariSepetVer(std::unique_ptr<TSonucBilgisi> bil, qint32 n) {
    // The record comes first, then n.
    return AsReader(Call("CariSepetVer", {Consume(bil), n}));
}

QString TServerMethods1Client::KayanYaziGetir() {
    // The reply is read as text.
    return AsText(Call("KayanYaziGetir", {}));
}

QIODevice* TServerMethods1Client::BannerResimVer(qint64& size) {
    // BannerResimVer, BannerResimVer2 and BannerResimVer3 send nothing; size is only an output.
    return AsStream(Call("BannerResimVer", {}), size);
}

QIODevice* TServerMethods1Client::BannerResimVer2(qint64& size) {
    return AsStream(Call("BannerResimVer2", {}), size);
}

QIODevice* TServerMethods1Client::BannerResimVer3(qint64& size) {
    return AsStream(Call("BannerResimVer3", {}), size);
}

QIODevice* TServerMethods1Client::RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino,
                                             const QString& saticiadi, double tarih1, double tarih2,
                                             qint64& size) {
    // Seven values are sent; size is filled from the reply and never sent.
    return AsStream(Call("RaporGetir", {raporno, bolum, idno, carino, saticiadi, tarih1, tarih2}), size);
}

TableReader* TServerMethods1Client::BalonGetir(std::unique_ptr<TSonucBilgisi> bil) {
    // The record is the only argument, and the reply comes back as a reader.
    return AsReader(Call("BalonGetir", {Consume(bil)}));
}

TableReader* TServerMethods1Client::TumSiparislerVer(qint32 carino, qint32 stokno) {
    // carino is sent before stokno.
    return AsReader(Call("TumSiparislerVer", {carino, stokno}));
}

void TServerMethods1Client::SepetSecimGuncelle(qint32 sirano, qint32 secim) {
    // The Reply is discarded, so only a thrown RemoteError shows whether the call failed.
    Call("SepetSecimGuncelle", {sirano, secim});
}

qint32 TServerMethods1Client::MailGonserCari(const QString& idsi, const QString& baslik,
                                             const QString& firmaadi, const QString& adres1,
                                             const QString& adres2, const QString& ilce, const QString& sehir,
                                             const QString& telefon, const QString& fax, const QString& vd,
                                             const QString& vn, const QString& yetkili,
                                             const QString& kullaniciadi, const QString& sifre,
                                             const QString& mail, const QString& kargoambar) {
    // Sends sixteen strings in this exact order, starting with idsi.
    return AsInteger(Call("MailGonserCari", {idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon,
                                             fax, vd, vn, yetkili, kullaniciadi, sifre, mail, kargoambar}));
}

qint32 TServerMethods1Client::MailGonserCariNormal(const QString& idsi, const QString& baslik,
                                                   const QString& firmaadi, const QString& adres1,
                                                   const QString& adres2, const QString& ilce,
                                                   const QString& sehir, const QString& telefon,
                                                   const QString& fax, const QString& vd, const QString& vn,
                                                   const QString& yetkili, const QString& kullaniciadi,
                                                   const QString& sifre, const QString& mail,
                                                   const QString& kargoambar, const QString& konu) {
    // The same sixteen strings as MailGonserCari, plus konu as the seventeenth.
    return AsInteger(
        Call("MailGonserCariNormal", {idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd,
                                      vn, yetkili, kullaniciadi, sifre, mail, kargoambar, konu}));
}

TMobilCariBilgisi* TServerMethods1Client::MobilCariBilgisiGetir(qint32 sirano, const QString& _idsi) {
    // sirano is sent before _idsi.
    return AsRecord<TMobilCariBilgisi>(Call("MobilCariBilgisiGetir", {sirano, _idsi}));
}

qint32 TServerMethods1Client::AcilisReklamAdet() {
    // Takes no arguments and reads the reply as an integer.
    return AsInteger(Call("AcilisReklamAdet", {}));
}

TAcilisEkran* TServerMethods1Client::AcilisREklamVer(qint32 sira) {
    // sira is the only argument, and the reply is read as a record.
    return AsRecord<TAcilisEkran>(Call("AcilisREklamVer", {sira}));
}

TAcilisEkranlariki* TServerMethods1Client::AcilisEkranlarVer2() {
    // Takes no arguments and reads the reply as a record.
    return AsRecord<TAcilisEkranlariki>(Call("AcilisEkranlarVer2", {}));
}

TableReader* TServerMethods1Client::RaporAlinanSiparisler(std::unique_ptr<TSonucBilgisi> bilgi, double tarih1,
                                                          double tarih2) {
    // The record comes first, then the two dates as doubles.
    return AsReader(Call("RaporAlinanSiparisler", {Consume(bilgi), tarih1, tarih2}));
}

TableReader* TServerMethods1Client::RaporEnCokSatilanStoklar(std::unique_ptr<TSonucBilgisi> bilgi,
                                                             double tarih1, double tarih2) {
    // Same argument layout as RaporAlinanSiparisler.
    return AsReader(Call("RaporEnCokSatilanStoklar", {Consume(bilgi), tarih1, tarih2}));
}

QString TServerMethods1Client::CariVadeGunGecmismiBul(qint32 carino) {
    // Sends one integer and reads the reply as text.
    return AsText(Call("CariVadeGunGecmismiBul", {carino}));
}

Table TServerMethods1Client::StokHareketVer(qint32 carino, qint32 stokno) {
    // The result is a packet returned by value, so the caller owns it, as with SepetVer2.
    return AsPacket(Call("StokHareketVer", {carino, stokno}));
}

} // namespace nervalo

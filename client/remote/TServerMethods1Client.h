#pragma once
// The proxy of the application server's TServerMethods1: one typed method per
// remote method, in catalogue order.
//
// Ownership: a login record passed in is consumed (the proxy destroys it after
// sending), so every call needs a fresh copy made with Kopyala. Data packets
// belong to the caller. Readers, streams and records returned belong to the
// proxy and live until it is destroyed: copy what you need first. A record
// answered as null comes back as nullptr.
//
// Errors: every method throws RemoteError — the server's error class and
// message, or ETransportError / EProtocolError for faults on the way.
#include "RemoteConnection.h"
#include "TableReader.h"
#include "codec/Table.h"
#include "records/baglanti.h"
#include "records/mobilstok.h"
#include <QIODevice>
#include <QJsonValue>
#include <initializer_list>
#include <memory>
#include <vector>

namespace nervalo {

struct MethodSpec;

class TServerMethods1Client final {
public:
    // Throws RemoteError "Connection cannot be nil.  Make sure the connection
    // has been opened." when `connection` is not open. The connection must
    // outlive the proxy.
    explicit TServerMethods1Client(RemoteConnection& connection);
    ~TServerMethods1Client();
    TServerMethods1Client(const TServerMethods1Client&) = delete;
    TServerMethods1Client& operator=(const TServerMethods1Client&) = delete;

    Table SepetVer2(qint32 carino);
    TableReader* OncekiSiparisler(qint32 carino);
    TableReader* CariEkstreVer(qint32 carino);
    Table KampanyaliVer2(qint32 cario, qint32 satici);
    TableReader* BakiyelerVer2(qint32 carino);
    TSonucBilgisi* BuyukGetir(const QString& idsi);
    QIODevice* ResimVer5(qint32 stokno, qint64& boy);
    QIODevice* SAnalPosPdfVer(qint32 sirano, qint64& boy);
    Table StokAraGetir(const QString& kod, std::unique_ptr<TSonucBilgisi> bilgi);
    Table YenilerVer2(qint32 carino);
    TableReader* TeslimVer();
    TableReader* KargoVer();
    TableReader* KargolarVer(qint32 gn);
    qint32 SepetEkle2(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
                      const QString& barkod, const QString& stokadi, double miktar, double kdv, double fiyat,
                      double ind1, qint32 verenid, qint32 k, double ind2, double ind3, double ind4);
    qint32 SepetGuncelle2(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
                          const QString& barkod, const QString& stokadi, double miktar, double kdv,
                          double fiyat, double ind1, qint32 verenid, qint32 _sepetsirano, double ind2,
                          double ind3, double ind4);
    qint32 SepetHepsiniSil(std::unique_ptr<TSonucBilgisi> bilgi);
    qint32 SepetSatirSil(std::unique_ptr<TSonucBilgisi> bilgi, qint32 satirno, const QString& aciklamam);
    bool SiparisKaydet(std::unique_ptr<TSonucBilgisi> BB, qint32 _carino, qint32 _teslim, qint32 _kargo,
                       const QString& _aciklama, qint32 _verenid, qint32 _kargoyeni);
    TableReader* SiparisAyrintisi2(qint32 carino, qint32 idnosu);
    TableReader* FaturaGetir(qint32 carino, qint32 idnosu);
    TableReader* FaturaAltGetir(qint32 idnosu);
    TableReader* Tahsilat(qint32 idnosu);
    qint32 SanalposSiranoVer(qint32 idnosu);
    qint32 BakiyeDuzenle(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
                         qint32 siparissirano, double Adet, double Bakiye, const QString& barkod);
    qint32 BakiyeDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
                          qint32 siparissirano, double Adet, double Bakiye, const QString& barkod);
    qint32 BakiyeFiyatDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
                               qint32 siparissirano, double Adet, double Bakiye, const QString& barkod,
                               double fiyat, double ind);
    TSiparisDipAyrinti* SiparisAytintisiDip(qint32 carino, qint32 siranosu);
    TableReader* CariAra(std::unique_ptr<TSonucBilgisi> bil, const QString& aranan);
    qint32 SepetSayisi(std::unique_ptr<TSonucBilgisi> bil);
    TTusSonuclari* TusSonuclariVer(std::unique_ptr<TSonucBilgisi> bil);
    TableReader* CariSepetVer(std::unique_ptr<TSonucBilgisi> bil, qint32 n);
    QString KayanYaziGetir();
    QIODevice* BannerResimVer(qint64& size);
    QIODevice* BannerResimVer2(qint64& size);
    QIODevice* BannerResimVer3(qint64& size);
    QIODevice* RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino, const QString& saticiadi,
                          double tarih1, double tarih2, qint64& size);
    TableReader* BalonGetir(std::unique_ptr<TSonucBilgisi> bil);
    TableReader* TumSiparislerVer(qint32 carino, qint32 stokno);
    void SepetSecimGuncelle(qint32 sirano, qint32 secim);
    qint32 MailGonserCari(const QString& idsi, const QString& baslik, const QString& firmaadi,
                          const QString& adres1, const QString& adres2, const QString& ilce,
                          const QString& sehir, const QString& telefon, const QString& fax, const QString& vd,
                          const QString& vn, const QString& yetkili, const QString& kullaniciadi,
                          const QString& sifre, const QString& mail, const QString& kargoambar);
    qint32 MailGonserCariNormal(const QString& idsi, const QString& baslik, const QString& firmaadi,
                                const QString& adres1, const QString& adres2, const QString& ilce,
                                const QString& sehir, const QString& telefon, const QString& fax,
                                const QString& vd, const QString& vn, const QString& yetkili,
                                const QString& kullaniciadi, const QString& sifre, const QString& mail,
                                const QString& kargoambar, const QString& konu);
    TMobilCariBilgisi* MobilCariBilgisiGetir(qint32 sirano, const QString& _idsi);
    qint32 AcilisReklamAdet();
    TAcilisEkran* AcilisREklamVer(qint32 sira);
    TAcilisEkranlariki* AcilisEkranlarVer2();
    TableReader* RaporAlinanSiparisler(std::unique_ptr<TSonucBilgisi> bilgi, double tarih1, double tarih2);
    TableReader* RaporEnCokSatilanStoklar(std::unique_ptr<TSonucBilgisi> bilgi, double tarih1, double tarih2);
    QString CariVadeGunGecmismiBul(qint32 carino);
    Table StokHareketVer(qint32 carino, qint32 stokno);

private:
    struct Reply;
    Reply Call(const char* method, std::initializer_list<QJsonValue> args);
    static QJsonValue Consume(std::unique_ptr<TSonucBilgisi>& record);
    static qint32 AsInteger(const Reply& reply);
    static bool AsBoolean(const Reply& reply);
    static QString AsText(const Reply& reply);
    static Table AsPacket(Reply&& reply);
    TableReader* AsReader(Reply&& reply);
    QIODevice* AsStream(Reply&& reply, qint64& size);
    template <class R> R* AsRecord(const Reply& reply);

    RemoteConnection& connection_;
    std::vector<std::shared_ptr<void>> owned_; // readers, streams and records handed out
};

} // namespace nervalo

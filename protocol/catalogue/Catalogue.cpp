/*
 * Holds the table of remote methods the client may call. Each entry names the method, lists its
 * parameters in call order with their types, and gives the kind of result; record results also
 * give the record class. Small helpers build the shared parameter lists. Build makes the table
 * once, on first use of Methods, and FindMethod and signature read it.
 */
#include "Catalogue.h"
#include <QStringList>
#include <algorithm>

namespace nervalo {

namespace {
using P = ParamType;
using K = ResultKind;

// These makers keep the table short: I, D, T and L give integer, double, text and login-record
// parameters by name.
ParamSpec I(const char* n) {
    return {n, P::Integer};
}
ParamSpec D(const char* n) {
    return {n, P::Double};
}
ParamSpec T(const char* n) {
    return {n, P::Text};
}
ParamSpec L(const char* n) {
    return {n, P::LoginRecord};
}
// The only maker that marks a parameter as out. Every out parameter in the table is an Int64,
// comes last in its list, and belongs to a method with a stream result.
ParamSpec Out(const char* n) {
    return {n, P::Int64, true};
}

std::vector<ParamSpec> Texts(std::initializer_list<const char*> names) {
    std::vector<ParamSpec> params;
    for (const char* n : names)
        params.push_back(T(n));
    return params;
}

// Shared by SepetEkle2 and SepetGuncelle2. The two differ only in the name of the eleventh
// parameter, k or _sepetsirano, passed in as tenth.
std::vector<ParamSpec> CartLine(const char* tenth) {
    return {L("bilgim"), I("carino"), I("stokno"),  T("barkod"), T("stokadi"), D("miktar"), D("kdv"),
            D("fiyat"),  D("ind1"),   I("verenid"), I(tenth),    D("ind2"),    D("ind3"),   D("ind4")};
}

// Seven parameters for BakiyeDuzenle and BakiyeDegistir. With a price, fiyat and ind are appended
// for BakiyeFiyatDegistir, nine in all.
std::vector<ParamSpec> Backorder(bool withPrice) {
    std::vector<ParamSpec> params{L("k"),    I("stokno"), I("sepetsirano"), I("siparissirano"),
                                  D("Adet"), D("Bakiye"), T("barkod")};
    if (withPrice) {
        params.push_back(D("fiyat"));
        params.push_back(D("ind"));
    }
    return params;
}

// Sixteen text parameters; MailGonserCariNormal adds konu as a seventeenth.
std::vector<ParamSpec> MailParams(bool withSubject) {
    auto params = Texts({"idsi", "baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax",
                         "vd", "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"});
    if (withSubject)
        params.push_back(T("konu"));
    return params;
}

// FindMethod compares names case-sensitively, so callers must use the spellings here as they
// stand, such as AcilisREklamVer.
std::vector<MethodSpec> Build() {
    return {
        {"SepetVer2", {I("carino")}, K::DataPacket},
        {"OncekiSiparisler", {I("carino")}, K::Reader},
        {"CariEkstreVer", {I("carino")}, K::Reader},
        {"KampanyaliVer2", {I("cario"), I("satici")}, K::DataPacket},
        {"BakiyelerVer2", {I("carino")}, K::Reader},
        {"BuyukGetir", {T("idsi")}, K::Record, "TSonucBilgisi"},
        {"ResimVer5", {I("stokno"), Out("boy")}, K::Stream},
        {"SAnalPosPdfVer", {I("sirano"), Out("boy")}, K::Stream},
        {"StokAraGetir", {T("kod"), L("bilgi")}, K::DataPacket},
        {"YenilerVer2", {I("carino")}, K::DataPacket},
        {"TeslimVer", {}, K::Reader},
        {"KargoVer", {}, K::Reader},
        {"KargolarVer", {I("gn")}, K::Reader},
        {"SepetEkle2", CartLine("k"), K::Integer},
        {"SepetGuncelle2", CartLine("_sepetsirano"), K::Integer},
        {"SepetHepsiniSil", {L("bilgi")}, K::Integer},
        {"SepetSatirSil", {L("bilgi"), I("satirno"), T("aciklamam")}, K::Integer},
        {"SiparisKaydet",
         {L("BB"), I("_carino"), I("_teslim"), I("_kargo"), T("_aciklama"), I("_verenid"), I("_kargoyeni")},
         K::Boolean},
        {"SiparisAyrintisi2", {I("carino"), I("idnosu")}, K::Reader},
        {"FaturaGetir", {I("carino"), I("idnosu")}, K::Reader},
        {"FaturaAltGetir", {I("idnosu")}, K::Reader},
        {"Tahsilat", {I("idnosu")}, K::Reader},
        {"SanalposSiranoVer", {I("idnosu")}, K::Integer},
        {"BakiyeDuzenle", Backorder(false), K::Integer},
        {"BakiyeDegistir", Backorder(false), K::Integer},
        {"BakiyeFiyatDegistir", Backorder(true), K::Integer},
        {"SiparisAytintisiDip", {I("carino"), I("siranosu")}, K::Record, "TSiparisDipAyrinti"},
        {"CariAra", {L("bil"), T("aranan")}, K::Reader},
        {"SepetSayisi", {L("bil")}, K::Integer},
        {"TusSonuclariVer", {L("bil")}, K::Record, "TTusSonuclari"},
        {"CariSepetVer", {L("bil"), I("n")}, K::Reader},
        {"KayanYaziGetir", {}, K::Text},
        {"BannerResimVer", {Out("size")}, K::Stream},
        {"BannerResimVer2", {Out("size")}, K::Stream},
        {"BannerResimVer3", {Out("size")}, K::Stream},
        {"RaporGetir",
         {I("raporno"), I("bolum"), I("idno"), I("carino"), T("saticiadi"), D("tarih1"), D("tarih2"),
          Out("size")},
         K::Stream},
        {"BalonGetir", {L("bil")}, K::Reader},
        {"TumSiparislerVer", {I("carino"), I("stokno")}, K::Reader},
        {"SepetSecimGuncelle", {I("sirano"), I("secim")}, K::None},
        {"MailGonserCari", MailParams(false), K::Integer},
        {"MailGonserCariNormal", MailParams(true), K::Integer},
        {"MobilCariBilgisiGetir", {I("sirano"), T("_idsi")}, K::Record, "TMobilCariBilgisi"},
        {"AcilisReklamAdet", {}, K::Integer},
        {"AcilisREklamVer", {I("sira")}, K::Record, "TAcilisEkran"},
        {"AcilisEkranlarVer2", {}, K::Record, "TAcilisEkranlariki"},
        {"RaporAlinanSiparisler", {L("bilgi"), D("tarih1"), D("tarih2")}, K::Reader},
        {"RaporEnCokSatilanStoklar", {L("bilgi"), D("tarih1"), D("tarih2")}, K::Reader},
        {"CariVadeGunGecmismiBul", {I("carino")}, K::Text},
        {"StokHareketVer", {I("carino"), I("stokno")}, K::DataPacket},
    };
}

// Gives the result word for signature; a record result shows its class name instead, such as
// TSonucBilgisi for BuyukGetir.
const char* ResultWord(const MethodSpec& m) {
    switch (m.result) {
    case K::None:
        return "none";
    case K::Integer:
        return "Integer";
    case K::Boolean:
        return "Boolean";
    case K::Text:
        return "text";
    case K::DataPacket:
        return "data packet";
    case K::Reader:
        return "reader";
    case K::Stream:
        return "stream";
    case K::Record:
        return m.recordClass;
    }
    // Reached only for a value outside the enum's listed cases.
    return "none";
}
} // namespace

const char* TypeWord(ParamType type) {
    switch (type) {
    case P::Integer:
        return "Integer";
    case P::Double:
        return "Double";
    case P::Text:
        return "text";
    case P::Boolean:
        return "Boolean";
    case P::LoginRecord:
        return "login record";
    case P::Int64:
        return "Int64";
    }
    return "";
}

// Counts the parameters a caller supplies, leaving out out parameters; RaporGetir has eight
// parameters, which gives seven.
int MethodSpec::inputCount() const {
    return static_cast<int>(
        std::count_if(params.begin(), params.end(), [](const ParamSpec& p) { return !p.out; }));
}

// Answers the first out parameter, or null when there is none; each method in the table has at
// most one.
const ParamSpec* MethodSpec::outParam() const {
    const auto it = std::find_if(params.begin(), params.end(), [](const ParamSpec& p) { return p.out; });
    return it == params.end() ? nullptr : &*it;
}

// Example: ResimVer5 gives "ResimVer5(stokno: Integer, out boy: Int64) -> stream".
QString MethodSpec::signature() const {
    QStringList parts;
    for (const ParamSpec& p : params)
        parts << QStringLiteral("%1%2: %3")
                     .arg(p.out ? QStringLiteral("out ") : QString(), QLatin1String(p.name),
                          QLatin1String(TypeWord(p.type)));
    return QStringLiteral("%1(%2) -> %3")
        .arg(QLatin1String(name), parts.join(QStringLiteral(", ")), QLatin1String(ResultWord(*this)));
}

std::span<const MethodSpec> Methods() {
    // A function-local static, so the table is built once on the first call, and the language runs
    // that build only once even when several threads call first. The span stays valid for the rest
    // of the program.
    static const std::vector<MethodSpec> methods = Build();
    return methods;
}

const MethodSpec* FindMethod(QAnyStringView name) {
    // A linear search over the table: the first match wins, and null means the name is unknown.
    for (const MethodSpec& m : Methods())
        if (QAnyStringView::compare(name, QLatin1String(m.name)) == 0)
            return &m;
    return nullptr;
}

} // namespace nervalo

#include "EvrakAyrinti.h"
#include "Tayrinti_fatura.h"
#include "Tayrinti_tahsilat.h"
#include "common/BaglantiAc.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"

namespace nervalo {

namespace {
// Copies what `call` answers on a proxy over `bagc` into `hedef`; false when
// the connection could not be opened.
template <class Call> bool OkuKopyala(RemoteConnection& bagc, ClientDataSet& hedef, Call call) {
    if (!BaglantiAc(bagc, 1))
        return false;
    {
        TServerMethods1Client proxy(bagc);
        CopyReader(*call(proxy), hedef); // controls disabled while it copies
    }
    bagc.Close();
    return true;
}

void HataGoster(RemoteConnection& bagc) {
    const QString text = ErrorText(std::current_exception());
    bagc.Close();
    ShowDefaultError(text);
}
} // namespace

void FaturaDoldur(Tayrinti_fatura& w, RemoteConnection& bagc, qint32 carino, int idno) {
    try {
        // FaturaSatirlariGetir, then FaturaToplamGetir; a failed first call
        // makes the second pointless, so one error box says it.
        OkuKopyala(bagc, w.fatura(), [&](TServerMethods1Client& p) { return p.FaturaGetir(carino, idno); });
        OkuKopyala(bagc, w.alt(), [&](TServerMethods1Client& p) { return p.FaturaAltGetir(idno); });
    } catch (const std::exception&) {
        HataGoster(bagc);
    }
    w.EnIyile();
}

void FaturaGoster(RemoteConnection& bagc, qint32 carino, int idno, QWidget* parent) {
    Tayrinti_fatura w(parent);
    FaturaDoldur(w, bagc, carino, idno);
    ExecDialog(w);
}

int TahsilatDoldur(Tayrinti_tahsilat& w, RemoteConnection& bagc, int idno) {
    int sirano = 0;
    if (BaglantiAc(bagc, 1)) {
        try {
            TServerMethods1Client proxy(bagc);
            TableReader* reader = proxy.Tahsilat(idno);
            sirano = proxy.SanalposSiranoVer(idno);
            CopyReader(*reader, w.TAH());
            bagc.Close();
        } catch (const std::exception&) {
            sirano = 0;
            HataGoster(bagc);
        }
    }
    w.EnIyile();
    w.PdfAlHazirla(bagc, sirano);
    return sirano;
}

void TahsilatGoster(RemoteConnection& bagc, int idno, QWidget* parent) {
    Tayrinti_tahsilat w(parent);
    TahsilatDoldur(w, bagc, idno);
    ExecDialog(w);
}

} // namespace nervalo

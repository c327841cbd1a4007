#pragma once
// The login window. Reads the remembered name and password from "ayar.ini",
// asks the server for the account bound to this workstation (BuyukGetir),
// compares name and password, and on the way opens the self-update (server
// wants another version), the request form (workstation unknown: the process
// then ends) or, for staff, the customer selection. Closes with Accepted only
// when all of this succeeded; "Vazgeç" ends the process.
//
// `bagim` and `Bilgim` belong to the caller and must outlive the window; the
// sign-in writes the account into `Bilgim`. The customer selection is the
// caller's (`cariSecimi`): for staff, anything but Accepted ends the process,
// and so does a sign-in without one.
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nervalo {

class BusyIndicator;

class Tgirisform final : public QDialog {
    Q_OBJECT
public:
    Tgirisform(RemoteConnection& bagim, TSonucBilgisi& Bilgim, QWidget* parent = nullptr);
    ~Tgirisform() override;

    // The settings file: AyarKlasoru() + "/ayar.ini".
    static QString AyarDosyasi();
    // The portal's web request form for a workstation the server does not know.
    static QString IstekFormuAdresi(const QString& idsi);

    // Runs the customer selection modally over `parent` on `bagim` and
    // `Bilgim`; answers its result.
    std::function<int(QWidget* parent)> cariSecimi;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does nothing here: "Vazgeç" and the close box are the ways out,
    // and a stray Escape must not end the program without a word.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AyarOku();
    void AyarKaydet();
    static QString DisIpAl();
    void Button1Click();
    void Devamet(const QString& disip);
    // The sign-in query, on a worker: BuyukGetir over `clone` for workstation
    // `id` into `answer`, completed with this machine's identity; false when
    // the connection or the call failed or no account is bound.
    static bool GirisBilgisiAl(RemoteConnection& clone, const QString& id, TSonucBilgisi& answer);
    void GirisSonucu(bool ok);
    void GuncellemeAc();
    void IstekFormuAc();
    bool CariSecimiAc();
    void Button2Click();
    void YenidenDene(); // enables "Giriş" and puts the focus on the user name
    bool BosKutu(QLineEdit* box, const QString& message);

    RemoteConnection& bagim;
    TSonucBilgisi& Bilgim;
    QString idsi;
    QCheckBox* benihatirla_ = nullptr;
    QLineEdit* adi_ = nullptr;
    QLineEdit* sifre_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    BusyIndicator* busy_ = nullptr;
};

} // namespace nervalo

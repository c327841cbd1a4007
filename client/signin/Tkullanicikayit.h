#pragma once
// The password-change request: the firm's and the user's data, partly filled
// from the login record and the customer card (MobilCariBilgisiGetir), sent
// to the server as a request mail (MailGonserCari). Works on the main thread
// with its own clone of the connection and its own copy of the login record.
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;

namespace nervalo {

class Tkullanicikayit final : public QDialog {
    Q_OBJECT
public:
    // Ac: clones `connection`, copies `login`, fills the form (asking the
    // server for the customer card; without a connection the address boxes
    // stay empty).
    Tkullanicikayit(QWidget* owner, const RemoteConnection& connection, const TSonucBilgisi& login);
    ~Tkullanicikayit() override;

private:
    void CariBilgisiYukle();
    bool FormKontrol();
    void SifreIstegiGonder();
    void Gonder();
    QLineEdit* Box(const char* name) const;

    std::unique_ptr<RemoteConnection> con;
    TSonucBilgisi Bilgim;
    QString idsi;
};

} // namespace nervalo

#pragma once
// The mail window: a subject and a free message, sent in the background
// (MailGonserCariNormal) together with the sender's customer card. While a
// send runs "Gönder" is disabled and the window does not close ("Kapat", the
// close box and Escape are ignored), so it is never destroyed mid-send.
#include "remote/RemoteConnection.h"
#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nervalo {

class TSonucBilgisi;

class Tmailform final : public QDialog {
    Q_OBJECT
public:
    // Ac: clones `connection` for the window's own use.
    Tmailform(QWidget* owner, const RemoteConnection& connection, const TSonucBilgisi& login);
    ~Tmailform() override;

    bool Sending() const;
    void reject() override;

private:
    bool MailKontrol();
    void Gonder();
    // The send, on a worker over its own clone; true when it failed.
    static bool MailGonder(RemoteConnection& con, const QString& idsi, const QString& baslik,
                           const QStringList& lines);

    std::shared_ptr<RemoteConnection> con;
    QString idsi;
    QLineEdit* baslik_ = nullptr;
    QPlainTextEdit* konu_ = nullptr;
    QPushButton* gonder_ = nullptr;
};

} // namespace nervalo

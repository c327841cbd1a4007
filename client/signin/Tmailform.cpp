/*
 * Lets the user write a subject and a message and sends them through a fresh clone of the window's
 * connection. The sender's customer card is fetched in the same background job. Gonder checks the
 * fields, disables "Gönder" and starts the worker; the continuation shows the outcome and enables
 * the button again. The disabled button also serves as the sending flag that reject reads.
 */
#include "Tmailform.h"
#include "CommaText.h"
#include "common/Async.h"
#include "common/BaglantiAc.h"
#include "common/Identity.h"
#include "common/MessageBox.h"
#include "remote/RemoteError.h"
#include "remote/TServerMethods1Client.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace nervalo {

Tmailform::Tmailform(QWidget* owner, const RemoteConnection& connection, const TSonucBilgisi&)
    : QDialog(owner), con(connection.Clone()) {
    setObjectName(QStringLiteral("mailform"));
    setWindowTitle(QStringLiteral("Mail Gönder"));
    resize(560, 420);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Konu:"), this), 0, 0);
    baslik_ = new QLineEdit(this);
    baslik_->setObjectName(QStringLiteral("baslik"));
    grid->addWidget(baslik_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mail:"), this), 1, 0, Qt::AlignTop);
    konu_ = new QPlainTextEdit(this);
    konu_->setObjectName(QStringLiteral("konu"));
    konu_->setLineWrapMode(QPlainTextEdit::NoWrap);
    konu_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(konu_, 1, 1);
    auto* buttons = new QHBoxLayout;
    gonder_ = new QPushButton(QStringLiteral("Gönder"), this);
    gonder_->setObjectName(QStringLiteral("Gonder"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("Kapat"));
    buttons->addWidget(gonder_);
    buttons->addStretch(1);
    buttons->addWidget(kapat);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(gonder_, &QPushButton::clicked, this, &Tmailform::Gonder);
    // Routed through the overridden reject, so "Kapat" is ignored during a send.
    connect(kapat, &QPushButton::clicked, this, &Tmailform::reject);
    idsi = BilgisayarIdAl();
    baslik_->setFocus();
}

Tmailform::~Tmailform() = default;

bool Tmailform::Sending() const {
    // There is no separate flag: the button's enabled state is the only record of a running send.
    return !gonder_->isEnabled();
}

void Tmailform::reject() {
    if (!Sending())
        QDialog::reject();
}

bool Tmailform::MailKontrol() {
    const auto warn = [](const QString& text) {
        MesajGoster(text, DialogType::Warning, {DialogButton::OK}, 0, DialogButton::OK);
    };
    if (baslik_->text().trimmed().isEmpty()) {
        baslik_->selectAll();
        baslik_->setFocus();
        warn(QStringLiteral("Lütfen Başlık Giriniz !"));
        return false;
    }
    if (konu_->toPlainText().trimmed().isEmpty()) {
        konu_->selectAll();
        konu_->setFocus();
        warn(QStringLiteral("Lütfen Konu Giriniz !"));
        return false;
    }
    return true;
}

void Tmailform::Gonder() {
    if (!MailKontrol())
        return;
    gonder_->setEnabled(false);
    // Starts true, so a send that never reports counts as failed. The worker sets it to
    // MailGonder's answer, where true means failure.
    auto failed = std::make_shared<bool>(true);
    const QString baslik = baslik_->text();
    // Subject and lines are copied out on the main thread, so the worker never touches a widget.
    const QStringList lines = Lines(konu_->toPlainText());
    QPointer<Tmailform> self(this);
    Async(this, [clone = std::shared_ptr<RemoteConnection>(con->Clone()), id = idsi, failed, baslik, lines] {
        *failed = MailGonder(*clone, id, baslik, lines);
    })->Await([self, failed] {
        // The message is shown even when the window is gone; only the button needs the QPointer
        // check.
        if (*failed)
            MesajGoster(QStringLiteral("Mail Göndermede Hata\nLütfen Tekrar Deneyin !"), DialogType::Error,
                        {DialogButton::OK}, 0, DialogButton::OK);
        else
            MesajGoster(QStringLiteral("Mail Gönderildi !"), DialogType::Information, {DialogButton::OK}, 0,
                        DialogButton::OK);
        if (self)
            self->gonder_->setEnabled(true);
    });
}

bool Tmailform::MailGonder(RemoteConnection& con, const QString& idsi, const QString& baslik,
                           const QStringList& lines) {
    if (!BaglantiAc(con, 1))
        return true;
    try {
        TServerMethods1Client first(con);
        // The card comes from the first proxy and the mail goes out through a second one on the
        // same connection. A missing card is raised as an error, so it ends in the same catch as a
        // failed call.
        const TMobilCariBilgisi* kart = first.MobilCariBilgisiGetir(0, idsi);
        if (!kart)
            throw RemoteError(kProtocolError, QStringLiteral("no customer card"));
        TServerMethods1Client second(con);
        // An empty QString fills the kargoambar slot, and the message lines, joined by CommaText,
        // fill the last one, konu.
        second.MailGonserCariNormal(
            idsi, baslik, kart->CARIADI(), kart->ADRES1(), kart->ADRES2(), kart->ILCE(), kart->SEHIR(),
            kart->TEL1(), kart->FAX1(), kart->VERGIDAIRESI(), kart->VERGINO(), kart->YETKILI(),
            kart->KULLANICIADI(), kart->SIFRE(), kart->MAIL(), QString(), CommaText(lines));
    } catch (const std::exception&) {
        con.Close();
        return true;
    }
    con.Close();
    return false;
}

} // namespace nervalo

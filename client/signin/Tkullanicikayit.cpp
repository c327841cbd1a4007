/*
 * Builds the password-change request form from two tables of rows and fills it from the login
 * record and the customer card. On "Gönder" it checks the required boxes and mails the request.
 * The boxes have no member pointers: each is found again by object name through Box. The names in
 * the tables, in CariBilgisiYukle, FormKontrol and SifreIstegiGonder must therefore agree. Every
 * server call opens the window's own connection clone first and closes it afterwards.
 */
#include "Tkullanicikayit.h"
#include "common/BaglantiAc.h"
#include "common/ErrorBox.h"
#include "common/Identity.h"
#include "common/MessageBox.h"
#include "remote/TServerMethods1Client.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// Used both as the window title and as the subject sent with the request.
const QString kBaslik = QStringLiteral("Şifre Değiştirme İsteği");

// Form rows: caption and the boxes on that row.
struct Row {
    // The caption is a UTF-8 literal read with QString::fromUtf8. The boxes are object names, one
    // QLineEdit each, laid side by side on the row.
    const char* caption;
    QList<const char*> boxes;
};

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(15);
    l->setFont(f);
    return l;
}
} // namespace

Tkullanicikayit::Tkullanicikayit(QWidget* owner, const RemoteConnection& connection,
                                 const TSonucBilgisi& login)
    : QDialog(owner), con(connection.Clone()) {
    setObjectName(QStringLiteral("kullanicikayit"));
    Bilgim.Kopyala(login);
    auto* column = new QVBoxLayout(this);
    auto* lblid = new QLabel(this);
    lblid->setObjectName(QStringLiteral("lblid"));
    column->addWidget(lblid);
    // Each section adds a bold heading and a form layout. Rows with two names, such as ilce and
    // sehir, put two boxes on one line.
    const auto section = [&](const QString& heading, const QList<Row>& rows) {
        column->addWidget(Heading(heading, this));
        auto* form = new QFormLayout;
        for (const Row& r : rows) {
            auto* line = new QHBoxLayout;
            for (const char* name : r.boxes) {
                auto* box = new QLineEdit(this);
                box->setObjectName(QLatin1String(name));
                line->addWidget(box);
            }
            form->addRow(QString::fromUtf8(r.caption), line);
        }
        column->addLayout(form);
    };
    section(QStringLiteral("Firma Bilgileri"), {{"Firma Adı:", {"firmaadi"}},
                                                {"Adres:", {"adres1"}},
                                                {"Adres2:", {"adres2"}},
                                                {"İlçe/Şehir:", {"ilce", "sehir"}},
                                                {"Telefon/Fax:", {"telefon", "fax"}},
                                                {"Vergi Dairesi / No:", {"vd", "vn"}},
                                                {"Yetkili:", {"yetkili"}}});
    section(QStringLiteral("Kullanıcı Bilgileri"), {{"Kullanıcı Adı:", {"kullaniciadi"}},
                                                    {"Şifre:", {"sifre"}},
                                                    {"Mail:", {"mail"}},
                                                    {"Kargo Ambar:", {"kargoambar"}}});
    auto* buttons = new QHBoxLayout;
    auto* gonder = new QPushButton(QStringLiteral("Gönder"), this);
    gonder->setObjectName(QStringLiteral("Gonder"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("Kapat"));
    buttons->addWidget(gonder);
    buttons->addStretch(1);
    buttons->addWidget(kapat);
    column->addLayout(buttons);
    connect(gonder, &QPushButton::clicked, this, &Tkullanicikayit::Gonder);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    // The id is read before CariBilgisiYukle runs, because that call asks the server for the card
    // of this id.
    idsi = BilgisayarIdAl();
    lblid->setText(QStringLiteral("Bilgisayar ID: ") + idsi);
    Box("kullaniciadi")->setText(Bilgim.ADI());
    Box("firmaadi")->setText(Bilgim.CariAdi());
    CariBilgisiYukle();
    setWindowTitle(kBaslik);
}

Tkullanicikayit::~Tkullanicikayit() = default;

QLineEdit* Tkullanicikayit::Box(const char* name) const {
    // Answers null for a name that no box carries; every caller in this file uses a name from the
    // tables above.
    return findChild<QLineEdit*>(QLatin1String(name));
}

void Tkullanicikayit::CariBilgisiYukle() {
    // Closed before opening and again at the end, so the clone is left closed between calls.
    con->Close();
    // Without a connection the method returns quietly and the address boxes stay empty.
    if (!BaglantiAc(*con, 1))
        return;
    try {
        TServerMethods1Client proxy(*con);
        // A null card leaves the boxes as they are. A thrown error is shown to the user, and the
        // form still opens.
        if (const TMobilCariBilgisi* kart = proxy.MobilCariBilgisiGetir(0, idsi)) {
            Box("adres1")->setText(kart->ADRES1());
            Box("adres2")->setText(kart->ADRES2());
            Box("ilce")->setText(kart->ILCE());
            Box("sehir")->setText(kart->SEHIR());
            Box("telefon")->setText(kart->TEL1());
            Box("fax")->setText(kart->FAX1());
            Box("vd")->setText(kart->VERGIDAIRESI());
            Box("vn")->setText(kart->VERGINO());
        }
    } catch (const std::exception&) {
        ShowDefaultError(ErrorText(std::current_exception()));
    }
    con->Close();
}

bool Tkullanicikayit::FormKontrol() {
    // Checked in this order. The first empty or blank box gets the focus and its own warning, and
    // later boxes are not checked. adres2, fax, vd, vn and kargoambar may stay empty.
    const QList<QPair<const char*, QString>> required = {
        {"firmaadi", QStringLiteral("Firma Adı boş olamaz !")},
        {"adres1", QStringLiteral("Adres boş olamaz !")},
        {"ilce", QStringLiteral("İlçe Adı boş olamaz !")},
        {"sehir", QStringLiteral("Şehir Adı boş olamaz !")},
        {"telefon", QStringLiteral("Telefon  boş olamaz !")},
        {"yetkili", QStringLiteral("Yetkili  boş olamaz !")},
        {"kullaniciadi", QStringLiteral("Kullanıcı  boş olamaz !")},
        {"sifre", QStringLiteral("Şifre  boş olamaz !")},
        {"mail", QStringLiteral("Mail  boş olamaz !")},
    };
    for (const auto& [name, message] : required) {
        QLineEdit* box = Box(name);
        if (box->text().trimmed().isEmpty()) {
            box->selectAll();
            box->setFocus();
            MesajGoster(message, DialogType::Warning, {DialogButton::OK}, 0, DialogButton::OK);
            return false;
        }
    }
    return true;
}

void Tkullanicikayit::SifreIstegiGonder() {
    con->Close();
    if (!BaglantiAc(*con, 1))
        return;
    try {
        TServerMethods1Client proxy(*con);
        // Reads each box's text at the moment of sending, in the parameter order of
        // MailGonserCari.
        const auto t = [this](const char* name) { return Box(name)->text(); };
        proxy.MailGonserCari(idsi, kBaslik, t("firmaadi"), t("adres1"), t("adres2"), t("ilce"), t("sehir"),
                             t("telefon"), t("fax"), t("vd"), t("vn"), t("yetkili"), t("kullaniciadi"),
                             t("sifre"), t("mail"), t("kargoambar"));
    } catch (const std::exception&) {
        // On error the clone is closed before the message box shows, and no success message
        // follows.
        con->Close();
        ShowDefaultError(ErrorText(std::current_exception()));
        return;
    }
    con->Close();
    MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), DialogType::Information, {DialogButton::OK}, 0,
                DialogButton::OK);
}

void Tkullanicikayit::Gonder() {
    // The request is sent only when every required box has text.
    if (FormKontrol())
        SifreIstegiGonder();
}

} // namespace nervalo

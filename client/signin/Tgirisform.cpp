/*
 * Runs the login window. The constructor places every widget by fixed geometry and reads the
 * remembered name and password. Button1Click gets the outside address on a worker. Devamet then
 * prepares the shared connection and runs the BuyukGetir query on a worker over a clone.
 * GirisSonucu acts on the answer on the main thread. Results reach the caller only through the
 * Bilgim record and the dialog's result; "Giriş" stays disabled from the click until YenidenDene
 * or the window's end.
 */
#include "Tgirisform.h"
#include "Tdosyaindir.h"
#include "Tformistekyeni.h"
#include "common/Async.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "common/Deployment.h"
#include "common/Dialogs.h"
#include "common/Folders.h"
#include "common/Identity.h"
#include "common/IniFile.h"
#include "common/MessageBox.h"
#include "common/Process.h"
#include "common/UpperCaseInput.h"
#include "remote/TServerMethods1Client.h"
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace nervalo {

namespace {
// Section and keys in ayar.ini, shared by AyarOku and AyarKaydet; a key changed in one place only
// would lose the remembered values.
const QString kSection = QStringLiteral("kullanici");
const QString kIsim = QStringLiteral("isim");
const QString kSifre = QStringLiteral("sifre");
const QString kHatirla = QStringLiteral("hatırla");
const QString kClientHost = QStringLiteral("127.0.0.1");

QFont Font(const QString& family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* CaptionLabel(const QString& text, const QRect& r, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("color: white; background: #002569;"));
    return l;
}
} // namespace

Tgirisform::Tgirisform(RemoteConnection& bagim_, TSonucBilgisi& Bilgim_, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), bagim(bagim_),
      Bilgim(Bilgim_) {
    setObjectName(QStringLiteral("girisform"));
    setWindowTitle(QStringLiteral("Giriş"));
    setFont(Font(QStringLiteral("Tahoma"), 13, true));
    // The window has no layout and every child is placed with setGeometry, so the size is fixed to
    // keep them in place.
    setFixedSize(368, 550);

    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("Image1"));
    background->setGeometry(rect());
    background->setPixmap(QIcon(QStringLiteral(":/nervalo/icons/login.svg")).pixmap(size()));
    background->setAlignment(Qt::AlignCenter);

    auto* contact = new QLabel(QStringLiteral("Nervalo Otomotiv Yedek Parça A.Ş.\n"
                                              "Organize Sanayi Bölgesi 5. Cadde No: 14\n"
                                              "16140 Nilüfer / BURSA\n"
                                              "Tel: 0224 000 00 00\n"
                                              "E-posta: b2b@nervalo.com.tr\n"
                                              "GSM: 0532 000 00 00"),
                               this);
    contact->setObjectName(QStringLiteral("RxLabel1"));
    contact->setGeometry(24, 424, 336, 126);
    contact->setAlignment(Qt::AlignCenter);
    contact->setFont(Font(QStringLiteral("Arial"), 15, true));
    contact->setStyleSheet(QStringLiteral("color: black;"));
    auto* shadow = new QGraphicsDropShadowEffect(contact);
    shadow->setColor(Qt::white);
    shadow->setOffset(-1, 1);
    shadow->setBlurRadius(0);
    contact->setGraphicsEffect(shadow);

    benihatirla_ = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    benihatirla_->setObjectName(QStringLiteral("benihatirla"));
    benihatirla_->setGeometry(42, 280, 200, 20);
    benihatirla_->setFont(Font(QStringLiteral("Tahoma"), 12, true));
    benihatirla_->setStyleSheet(QStringLiteral("color: white;"));
    benihatirla_->setChecked(true);

    CaptionLabel(QStringLiteral(" Kullanıcı Adı:"), QRect(42, 303, 104, 24), this)->setObjectName("Label1");
    adi_ = new QLineEdit(this);
    adi_->setObjectName(QStringLiteral("adi"));
    adi_->setGeometry(152, 303, 171, 24);
    UpperCaseInput(adi_);
    CaptionLabel(QStringLiteral(" Şifre:"), QRect(42, 333, 104, 24), this)->setObjectName("Label2");
    sifre_ = new QLineEdit(this);
    sifre_->setObjectName(QStringLiteral("sifre"));
    sifre_->setGeometry(152, 334, 171, 24);
    sifre_->setEchoMode(QLineEdit::Password);
    UpperCaseInput(sifre_);

    button1_ = new QPushButton(QStringLiteral("Giriş"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(46, 364, 100, 41);
    // Not auto-default, so Enter does not press a button by itself; Enter in the two boxes is
    // handled in eventFilter instead.
    button1_->setAutoDefault(false);
    busy_ = new BusyIndicator(this);
    busy_->setObjectName(QStringLiteral("RxGIFAnimator1"));
    busy_->move(168, 364);
    button2_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(223, 364, 100, 41);
    button2_->setAutoDefault(false);

    setTabOrder(button1_, button2_);
    setTabOrder(button2_, benihatirla_);
    setTabOrder(benihatirla_, adi_);
    setTabOrder(adi_, sifre_);
    adi_->installEventFilter(this);
    sifre_->installEventFilter(this);
    connect(button1_, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &Tgirisform::Button2Click);

    // FormCreate
    idsi = BilgisayarIdAl();
    // AyarOku runs after the widgets exist, since it writes into the check box and both boxes.
    AyarOku();
    adi_->setFocus();
}

Tgirisform::~Tgirisform() = default;

QString Tgirisform::AyarDosyasi() {
    return AyarKlasoru() + QStringLiteral("/ayar.ini");
}

QString Tgirisform::IstekFormuAdresi(const QString& id) {
    // Example: with id "AB12" the address ends in "&id=AB12". The id is appended as it is, and Ac
    // encodes the whole address later.
    return TheDeployment().WebAddress() + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + id;
}

void Tgirisform::AyarOku() {
    const IniFile ini(AyarDosyasi());
    // With no file yet the defaults stay: the box is checked and both fields are empty.
    if (!ini.Exists())
        return;
    benihatirla_->setChecked(ini.ReadBool(kSection, kHatirla, true));
    // With remembering off, the stored name and password are not put into the boxes, even though
    // the file holds them.
    if (benihatirla_->isChecked()) {
        adi_->setText(ini.ReadString(kSection, kIsim, QString()));
        sifre_->setText(ini.ReadString(kSection, kSifre, QString()));
    }
}

// Writes name, password and the flag each time, whatever the flag says; it is called only after
// the server's name and password matched the typed ones.
void Tgirisform::AyarKaydet() {
    IniFile ini(AyarDosyasi());
    ini.WriteString(kSection, kIsim, adi_->text());
    ini.WriteString(kSection, kSifre, sifre_->text());
    ini.WriteBool(kSection, kHatirla, benihatirla_->isChecked());
    ini.Save();
}

QString Tgirisform::DisIpAl() {
    return kClientHost;
}

// Answers true when the box is empty or holds only spaces: it beeps, warns and selects the box so
// the user can type over it. Answering false leaves the focus alone.
bool Tgirisform::BosKutu(QLineEdit* box, const QString& message) {
    if (!box->text().trimmed().isEmpty())
        return false;
    QApplication::beep();
    MesajGoster(message, DialogType::Warning, {DialogButton::OK}, 0, DialogButton::OK);
    box->selectAll();
    box->setFocus();
    return true;
}

bool Tgirisform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter in the name box moves to the password box; it never starts the sign-in.
    if (watched == adi_) {
        if (!BosKutu(adi_, QStringLiteral("Lütfen kullanıcı adını giriniz !"))) {
            sifre_->selectAll();
            sifre_->setFocus();
        }
        return true;
    }
    if (watched == sifre_) {
        // The isEnabled check stops a second sign-in while one is running, since Button1Click
        // disables the button.
        if (!BosKutu(sifre_, QStringLiteral("Lütfen kullanıcı şifresini giriniz !")) && button1_->isEnabled())
            Button1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

void Tgirisform::Button1Click() {
    button1_->setText(QStringLiteral("Bağlanıyor..."));
    button1_->setEnabled(false);
    busy_->start();
    // Shared with the worker so its result outlives this call; the QPointer lets the continuation
    // see whether the window was destroyed meanwhile.
    auto disip = std::make_shared<QString>();
    QPointer<Tgirisform> self(this);
    Async(this, [disip] { *disip = DisIpAl(); })->Await([self, disip] {
        if (!self)
            return;
        self->button1_->setText(QStringLiteral("Giriş!"));
        self->busy_->stop();
        self->Devamet(*disip);
    });
}

void Tgirisform::Devamet(const QString& disip) {
    // These steps run on the main thread before the worker starts, and the clone for the worker is
    // taken only after the credentials are set.
    Bilgim.SetDisip(disip);
    TheDeployment().Configure(bagim);
    // The server checks the typed name and password itself; the connection
    // and its clones keep them to sign in again when the session ends.
    bagim.SetCredentials(idsi, adi_->text(), sifre_->text());
    // The worker gets its own clone and fills its own record; the window's
    // record is written here on the main thread once the answer is in.
    auto answer = std::make_shared<TSonucBilgisi>();
    auto ok = std::make_shared<bool>(false);
    // The clone is made here on the main thread and handed to the worker. idsi is captured by
    // value, so the worker reads no member of the window.
    Async(this, [clone = std::shared_ptr<RemoteConnection>(bagim.Clone()), id = idsi, answer, ok] {
        *ok = GirisBilgisiAl(*clone, id, *answer);
    })->Await([this, answer, ok] {
        // The window's record changes only on success, so a failed attempt leaves Bilgim as it
        // was.
        if (*ok)
            Bilgim.Kopyala(*answer);
        GirisSonucu(*ok);
    });
}

bool Tgirisform::GirisBilgisiAl(RemoteConnection& clone, const QString& id, TSonucBilgisi& answer) {
    if (!BaglantiAc(clone, 0))
        return false;
    try {
        TServerMethods1Client proxy(clone);
        const TSonucBilgisi* found = proxy.BuyukGetir(id);
        if (!found)
            return false;
        answer.Kopyala(*found);
    } catch (const std::exception&) {
        return false;
    }
    clone.Close();
    // The record is completed with this machine's own name, user, inner and outer address and id,
    // replacing whatever the server sent for them.
    answer.SetBilgiSayarAdi(BilgisayarAdiAl());
    answer.SetBilgisayarKullanici(KullaniciAdiAl());
    answer.SetIcip(IcIpAl());
    answer.SetBILGISAYARID(BilgisayarIdAl());
    answer.SetDisip(DisIpAl());
    return true;
}

void Tgirisform::YenidenDene() {
    button1_->setEnabled(true);
    adi_->selectAll();
    adi_->setFocus();
}

void Tgirisform::GirisSonucu(bool ok) {
    busy_->stop();
    if (!ok) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamadı !"), DialogType::Error, {DialogButton::OK}, 0,
                    DialogButton::OK);
        YenidenDene();
        return;
    }
    // Compared with 1, the client's own version. On any other value the update window runs first,
    // and the checks below go on once it returns.
    if (Bilgim.Version() != 1)
        GuncellemeAc();
    // An unknown workstation gets the request form, and the process then ends whatever was typed.
    if (!Bilgim.Varmi()) {
        IstekFormuAc();
        EndProcess();
        return;
    }
    // Name and password are compared exactly with what the server holds for this workstation. A
    // mismatch and an account whose AKTIF is not 1 both fall through to the warning below.
    if (Bilgim.ADI() == adi_->text() && Bilgim.SIFRE() == sifre_->text()) {
        AyarKaydet();
        if (Bilgim.AKTIF() == 1) {
            // Customer types 1 and 2 must pass the customer selection. When it fails, CariSecimiAc
            // has already ended the process, so the window is not accepted.
            if ((Bilgim.MusteriTipi() == 1 || Bilgim.MusteriTipi() == 2) && !CariSecimiAc())
                return;
            accept();
            return;
        }
    }
    MesajGoster(QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"),
                DialogType::Warning, {DialogButton::OK}, 0, DialogButton::OK);
    YenidenDene();
}

void Tgirisform::GuncellemeAc() {
    Tdosyaindir indir(Bilgim.Version(), this);
    indir.bag = &bagim;
    ExecDialog(indir);
}

void Tgirisform::IstekFormuAc() {
    Tformistekyeni form(this);
    form.setWindowTitle(QStringLiteral("Telvar Ticaret B2B İstek Formu"));
    form.Ac(IstekFormuAdresi(idsi));
    ExecDialog(form);
}

bool Tgirisform::CariSecimiAc() {
    // An empty cariSecimi counts as a refusal: the process ends just as when the selection is not
    // Accepted.
    if (!cariSecimi || cariSecimi(this) != QDialog::Accepted) {
        EndProcess();
        return false;
    }
    return true;
}

void Tgirisform::Button2Click() {
    EndProcess();
}

} // namespace nervalo

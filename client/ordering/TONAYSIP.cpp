/*
 * Builds the order-confirmation dialog. Delivery kinds and cargo types are exclusive radio groups
 * loaded from the server while the window is built, and the carrier combo is filled when a cargo
 * type is clicked. Picking a cargo type loads its carriers into `kargo_` and the combo; picking a
 * carrier shows that carrier's UYARI text. "Evet" checks that a delivery kind, a cargo type and a
 * carrier are chosen, then stores the carrier's SIRANO in KN and the two radio ids in td and kt
 * before accepting. SiparisOnayla reads these values once the dialog has closed.
 */
#include "TONAYSIP.h"
#include "common/BaglantiAc.h"
#include "common/ErrorBox.h"
#include "common/MessageBox.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// Name of the dynamic property holding each radio item's server id; Doldur writes it, and
// boxkargoClick and Button1Click read it back.
const char* const kId = "id";

QFont Yazi(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont Sabit(int pixels) {
    QFont font = Yazi(QStringLiteral("Courier New"), pixels, true);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Replaces the radio items of `group` by the rows (id, name) of `reader`, in
// the order received.
void Doldur(QButtonGroup& group, QGroupBox& box, TableReader& reader) {
    // Earlier items are removed from the group and deleted, and deleting a widget also takes it
    // out of the box's layout, so a refill never adds to an older list.
    for (QAbstractButton* b : group.buttons()) {
        group.removeButton(b);
        delete b;
    }
    // Column 0 of each row is the id and column 1 is the visible name.
    while (reader.Next()) {
        auto* item = new QRadioButton(reader.Value(1).toString(), &box);
        item->setProperty(kId, reader.Value(0).toInt());
        group.addButton(item);
        box.layout()->addWidget(item);
    }
}

void Uyar(const QString& text) {
    MesajGoster(text, DialogType::Warning, {DialogButton::OK}, 0, DialogButton::OK);
}

// The QButtonGroup is returned through `group` and parented to the box, so it is destroyed with
// the box; being exclusive, it lets only one item be checked at a time.
QGroupBox* RadyoGrubu(const QString& title, const char* name, int width, QButtonGroup*& group,
                      QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(width); // wider when its items' texts need it
    auto* layout = new QVBoxLayout(box);
    layout->setAlignment(Qt::AlignTop);
    group = new QButtonGroup(box);
    group->setExclusive(true);
    return box;
}
} // namespace

// ListeleriYukle runs inside the constructor, so a failing remote call throws out of construction;
// SiparisOnayla builds the window inside its try block.
TONAYSIP::TONAYSIP(QWidget* owner, RemoteConnection& bagc, const QString& uyari, const TSonucBilgisi& sbilgi,
                   const QString& toplam)
    : QDialog(owner), bagc_(bagc), sbilgi_(sbilgi), toplam_(toplam) {
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));

    setFont(Yazi(QStringLiteral("Tahoma"), 11, false));

    auto* secim = new QWidget(this);
    secim->setMinimumHeight(171);
    auto* row = new QHBoxLayout(secim);
    teslimbox = RadyoGrubu(QStringLiteral("Teslim Durumu"), "teslimbox", 135, teslimler, secim);
    boxkargo = RadyoGrubu(QStringLiteral("Kargo Türleri"), "boxkargo", 208, kargolar, secim);
    // Only a click on a cargo type loads carriers, and no code checks a cargo item itself.
    connect(kargolar, &QButtonGroup::buttonClicked, this, &TONAYSIP::boxkargoClick);

    auto* kargoBox = new QGroupBox(QStringLiteral("Kargo"), secim);
    kargoBox->setMinimumWidth(224);
    auto* kargoLayout = new QVBoxLayout(kargoBox);
    kargocombo = new QComboBox(kargoBox);
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setEditable(false);
    kargocombo->setFixedWidth(212);
    // activated fires only on a user's choice, which is why KargolariYukle calls kargocomboChange
    // itself after selecting a lone carrier.
    connect(kargocombo, &QComboBox::activated, this, &TONAYSIP::kargocomboChange);
    uyarikargo = new QLabel(kargoBox);
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setFixedSize(210, 59);
    uyarikargo->setWordWrap(true);
    kargoLayout->addWidget(kargocombo);
    kargoLayout->addWidget(uyarikargo);
    kargoLayout->addStretch(1);

    auto* mesaj = new QGroupBox(QStringLiteral("Mesaj"), secim);
    auto* mesajLayout = new QVBoxLayout(mesaj);
    aciklamagir = new QPlainTextEdit(mesaj);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    aciklamagir->setFont(Yazi(QStringLiteral("Tahoma"), 11, true));
    aciklamagir->setStyleSheet(QStringLiteral("background-color: #F6F9FB;"));
    mesajLayout->addWidget(aciklamagir);
    for (QWidget* w :
         {static_cast<QWidget*>(teslimbox), static_cast<QWidget*>(boxkargo), static_cast<QWidget*>(kargoBox)})
        row->addWidget(w);
    row->addWidget(mesaj, 1);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(Sabit(16));
    Label2->setContentsMargins(30, 0, 30, 0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(Sabit(16));
    Label3->setStyleSheet(QStringLiteral("color: red;"));
    Label3->setWordWrap(true);
    auto* Label1 =
        new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Yazi(QStringLiteral("Tahoma"), 20, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    auto* dugmeler = new QWidget(this);
    dugmeler->setFixedHeight(81);
    auto* buttons = new QHBoxLayout(dugmeler);
    buttons->setContentsMargins(11, 3, 11, 3); // the 75-pixel buttons fit whole
    Button1 = new QPushButton(QStringLiteral("Evet"), dugmeler);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Hayır"), dugmeler);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setFixedSize(128, 75);
        b->setFont(Yazi(QStringLiteral("Tahoma"), 16, true));
        // With no auto-default button, pressing Enter in the dialog presses neither "Evet" nor
        // "Hayır".
        b->setAutoDefault(false);
    }
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, &TONAYSIP::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(secim);
    column->addWidget(Label2);
    column->addWidget(Label3);
    column->addWidget(Label1, 1);
    column->addWidget(dugmeler);

    Label3->setText(uyari);
    // The fixed-pitch font lines up the padded labels. For example: "Kullanıcı: A", "Cari     :
    // B", "Tutar    : 1.234,00" on three lines.
    Label2->setText(Ozet(sbilgi_.ADI(), sbilgi_.CariAdi(), toplam_));
    ListeleriYukle();
    // The designed size, or more where the texts (radio items of the server's
    // lists, fonts rendering larger than designed) need it; not resizable.
    setFixedSize(QSize(894, 526).expandedTo(minimumSizeHint()));
}

QString TONAYSIP::Ozet(const QString& kullanici, const QString& cari, const QString& toplam) {
    return QStringLiteral("Kullanıcı: ") + kullanici + QStringLiteral("\r\nCari     : ") + cari +
           QStringLiteral("\r\nTutar    : ") + toplam;
}

QString TONAYSIP::Aciklama() const {
    return aciklamagir->toPlainText();
}

// Works on a clone of `bagc_` with one proxy per list, each in its own block. A failed open leaves
// both groups empty, and then Button1Click can only warn.
void TONAYSIP::ListeleriYukle() {
    const std::unique_ptr<RemoteConnection> clone = bagc_.Clone();
    if (!BaglantiAc(*clone, 1))
        return;
    {
        TServerMethods1Client proxy(*clone);
        Doldur(*teslimler, *teslimbox, *proxy.TeslimVer());
        // The second delivery kind is the usual one; a single kind is taken as it is.
        const QList<QAbstractButton*> items = teslimler->buttons();
        if (!items.isEmpty())
            items.value(1, items.first())->setChecked(true);
    }
    {
        TServerMethods1Client proxy(*clone);
        Doldur(*kargolar, *boxkargo, *proxy.KargoVer());
    }
    clone->Close();
}

// The previous carrier's warning is cleared first. On any error the connection is closed and the
// error shown, and the combo keeps its earlier items because it is cleared only after a successful
// load.
void TONAYSIP::boxkargoClick() {
    uyarikargo->clear();
    QAbstractButton* tur = kargolar->checkedButton();
    if (!tur)
        return;
    try {
        KargolariYukle(tur->property(kId).toInt());
    } catch (...) {
        // A click handler is the last place to catch: show it as any
        // unguarded error, with the connection closed again.
        bagc_.Close();
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}

// Refills `kargo_` from the server's reader and rebuilds the combo with a blank first item, so
// index 0 means no carrier (Button1Click rejects ≤ 0). With exactly one carrier the count is 2, so
// that carrier is selected and its warning shown at once.
void TONAYSIP::KargolariYukle(int kargoTuru) {
    if (!BaglantiAc(bagc_, 1))
        return;
    {
        TServerMethods1Client proxy(bagc_);
        TableReader* reader = proxy.KargolarVer(kargoTuru);
        kargo_.Close();
        CopyReader(*reader, kargo_);
    }
    bagc_.Close();
    kargocombo->clear();
    kargocombo->addItem(QStringLiteral(" "));
    // A list without an ADI field leaves only the blank item.
    const int adi = kargo_.FindField(QStringLiteral("ADI"));
    if (adi >= 0)
        for (kargo_.First(); !kargo_.Eof(); kargo_.Next())
            kargocombo->addItem(kargo_.Fields(adi).AsString());
    if (kargocombo->count() == 2) {
        kargocombo->setCurrentIndex(1);
        kargocomboChange();
    }
}

// Finds the shown name in `kargo_` and shows its UYARI text. An inactive list, a name that is not
// found, or a thrown standard exception leaves the label empty.
void TONAYSIP::kargocomboChange() {
    QString uyari;
    try {
        if (kargo_.Active() && kargo_.Locate(QStringLiteral("ADI"), kargocombo->currentText()))
            uyari = kargo_.FieldByName(QStringLiteral("UYARI")).AsString();
    } catch (const std::exception&) {
        uyari.clear();
    }
    uyarikargo->setText(uyari);
}

void TONAYSIP::Button1Click() {
    QAbstractButton* teslim = teslimler->checkedButton();
    if (!teslim) {
        Uyar(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        return;
    }
    QAbstractButton* tur = kargolar->checkedButton();
    if (!tur) {
        Uyar(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        return;
    }
    if (kargocombo->currentIndex() <= 0) {
        Uyar(QStringLiteral("Lütfen Kargo  Seçiniz !"));
        kargocombo->setFocus();
        return;
    }
    // KN changes only when the shown name is found in `kargo_`. Any error from reading the list
    // shows the error box and keeps the dialog open.
    try {
        if (kargo_.Locate(QStringLiteral("ADI"), kargocombo->currentText()))
            KN = kargo_.FieldByName(QStringLiteral("SIRANO")).AsInteger();
    } catch (...) {
        // A carrier list without numbers cannot name the carrier: no order.
        ShowDefaultError(ErrorText(std::current_exception()));
        return;
    }
    // td and kt are set only here, after every check has passed, and accept() follows, so
    // SiparisOnayla sees all three values set.
    td = teslim->property(kId).toInt();
    kt = tur->property(kId).toInt();
    accept();
}

} // namespace nervalo

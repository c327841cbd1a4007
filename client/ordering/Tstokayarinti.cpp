/*
 * Builds the add-to-basket dialog: a header of item labels, two stacked pictures, a hidden
 * discount panel, and the quantity spin box with four `SayiEdit` amount fields. `SayiEdit` starts
 * read-only and regroups its text on every user edit. `FiyatDegistirilebilir` opens the price and
 * discount fields for writing. Each showing calls `FormShow`, which toggles the discount row,
 * recomputes and starts the web picture download. Later recomputes come from quantity changes and,
 * through `eventFilter`, from every key release in any `SayiEdit`.
 */
#include "Tstokayarinti.h"
#include "EtiketSatirlari.h"
#include "TAsyncResim.h"
#include "common/Deployment.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace nervalo {

SayiEdit::SayiEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(20);
    setFont(f);
    // Starts with the formatted zero rather than an empty field.
    SetValue(0);
    // `textEdited` fires only for user input and not for `setText`, so the `setText` in
    // `BicimleYazarken` does not trigger itself again.
    connect(this, &QLineEdit::textEdited, this, &SayiEdit::BicimleYazarken);
    // When editing ends, the text is parsed and rewritten with `TutarYaz`. Text that is not a
    // number becomes the formatted zero.
    connect(this, &QLineEdit::editingFinished, this, [this] { SetValue(Value()); });
}

// Walks `typed` once, sorting each kept character into sign, whole or fraction and tagging whether
// it stood before the caret. It then rebuilds the text with separators and puts the caret after
// the last kept character that was before it. For example, with separator "," the input "12345"
// with caret 5 gives "12,345" with caret 6.
QString SayiEdit::Grupla(const QString& typed, int& caret) {
    const QLocale locale;
    const QString group = locale.groupSeparator();
    const QChar point = locale.decimalPoint().at(0);
    struct Kept {
        QChar c;
        bool beforeCaret;
    };
    QList<Kept> sign;
    QList<Kept> whole;
    QList<Kept> fraction;
    bool inFraction = false;
    for (int i = 0; i < typed.size(); ++i) {
        // Without the emptiness check, an empty separator would match at every position. Then `i`
        // would never advance and the loop would not end.
        if (!group.isEmpty() && QStringView(typed).mid(i).startsWith(group)) {
            i += int(group.size()) - 1;
            continue;
        }
        const QChar c = typed.at(i);
        const Kept k{c, i < caret};
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            if (!inFraction)
                whole << k;
            else if (fraction.size() < 3) // the point itself and two decimals
                fraction << k;
        } else if (c == point && !inFraction) {
            inFraction = true;
            fraction << k;
        } else if (c == QLatin1Char('-') && sign.isEmpty() && whole.isEmpty() && !inFraction) {
            sign << k;
        }
    }
    // Leading zeros go; one stays before the point.
    while (whole.size() > 1 && whole.first().c == QLatin1Char('0'))
        whole.removeFirst();
    // `fraction.first()` is the point here, since `inFraction` is set only when the point is
    // stored. The added zero takes over its caret flag, so ".5" becomes "0.5".
    if (whole.isEmpty() && inFraction)
        whole << Kept{QLatin1Char('0'), fraction.first().beforeCaret};

    QString out;
    int caretOut = 0;
    const auto put = [&](const Kept& k) {
        out += k.c;
        if (k.beforeCaret)
            caretOut = int(out.size());
    };
    for (const Kept& k : std::as_const(sign))
        put(k);
    for (int i = 0; i < whole.size(); ++i) {
        // Adds a separator before every group of three counted from the right. With five digits,
        // one is added before index 2.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += group;
        put(whole.at(i));
    }
    for (const Kept& k : std::as_const(fraction))
        put(k);
    caret = caretOut;
    return out;
}

void SayiEdit::BicimleYazarken(const QString& typed) {
    int caret = cursorPosition();
    const QString grouped = Grupla(typed, caret);
    // Returning early leaves the caret alone when nothing changed.
    if (grouped == typed)
        return;
    // `setText` moves the caret to the end, so the computed position is restored right after.
    setText(grouped);
    setCursorPosition(caret);
}

double SayiEdit::Value() const {
    const QLocale locale;
    QString t = text();
    // Separators are stripped before parsing. Empty or unreadable text gives 0.
    t.remove(locale.groupSeparator());
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    return ok ? v : 0.0;
}

void SayiEdit::SetValue(double value) {
    setText(TutarYaz(value));
}

namespace {
QLabel* Deger(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The grey colour marks the item's values apart from the captions.
    l->setStyleSheet(QStringLiteral("color: #434C58;"));
    return l;
}

QLabel* Baslik(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Same 20 px Tahoma as `SayiEdit`, so each caption matches its amount beside it.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(20);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

Tstokayarinti::Tstokayarinti(int stokno_, QWidget* parent) : QDialog(parent), stokno(stokno_) {
    setObjectName(QStringLiteral("stokayarinti"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    resize(662, 631);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    auto* header = new QWidget(this);
    // At least the designed height; more where the font needs it, so the
    // accents and dots of capitals ("YAĞ FİLTRESİ") are not cut.
    header->setMinimumHeight(97);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* hl = new QGridLayout(header);
    barkod = Deger("barkod", header);
    adi = Deger("adi", header);
    finishkod = Deger("finishkod", header);
    marka = Deger("marka", header);
    model = Deger("model", header);
    EtiketSatirlari(*hl, header,
                    {{"Barkod:", barkod},
                     {"Açıklama:", adi},
                     {"Finish Kod:", finishkod},
                     {"Marka:", marka},
                     {"Model:", model}});

    // The server's picture and, over it, the web server's one once it arrives.
    auto* resimler = new QWidget(this);
    auto* ust = new QStackedLayout(resimler);
    // `StackAll` keeps both pictures visible. Making `AsyncResim1` current puts it above `Image1`.
    ust->setStackingMode(QStackedLayout::StackAll);
    Image1 = new QLabel(resimler);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    AsyncResim1 = new TAsyncResim(resimler);
    AsyncResim1->setObjectName(QStringLiteral("AsyncResim1"));
    ust->addWidget(Image1);
    ust->addWidget(AsyncResim1);
    ust->setCurrentWidget(AsyncResim1);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(207);
    auto* bl = new QHBoxLayout(bottom);
    GridPanel2 = new QGroupBox(bottom);
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    auto* gl2 = new QGridLayout(GridPanel2);
    const char* isk[] = {"İsk", "İsk2", "İsk3", "İsk4"};
    for (int i = 0; i < 4; ++i) {
        edindirim[i] = new SayiEdit(GridPanel2);
        edindirim[i]->setObjectName(QStringLiteral("edindirim%1").arg(i + 1));
        gl2->addWidget(new QLabel(QString::fromUtf8(isk[i]), GridPanel2), i, 0);
        gl2->addWidget(edindirim[i], i, 1);
    }
    GridPanel2->setVisible(false);
    bl->addWidget(GridPanel2);

    auto* edits = new QGridLayout;
    adet = new QSpinBox(bottom);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setRange(kEnAzAdet, kEnCokAdet);
    adet->setValue(1);
    birimfiyat = new SayiEdit(bottom);
    adet->setFont(birimfiyat->font()); // the same size as the amounts beside it
    birimfiyat->setObjectName(QStringLiteral("birimfiyat"));
    indtutar = new SayiEdit(bottom);
    indtutar->setObjectName(QStringLiteral("indtutar"));
    kdvdahiltutar = new SayiEdit(bottom);
    kdvdahiltutar->setObjectName(QStringLiteral("kdvdahiltutar"));
    geneltutar = new SayiEdit(bottom);
    geneltutar->setObjectName(QStringLiteral("geneltutar"));
    Label2 = Baslik(QStringLiteral("Fiyat:"), bottom);
    Label2->setObjectName(QStringLiteral("Label2"));
    indirimoran = Baslik(QStringLiteral("İndirim:"), bottom);
    indirimoran->setObjectName(QStringLiteral("indirimoran"));
    edits->addWidget(Baslik(QStringLiteral("Adet:"), bottom), 0, 0);
    edits->addWidget(adet, 0, 1);
    edits->addWidget(Label2, 1, 0);
    edits->addWidget(birimfiyat, 1, 1);
    edits->addWidget(indirimoran, 2, 0);
    edits->addWidget(indtutar, 2, 1);
    edits->addWidget(Baslik(QStringLiteral("KDV Dahil:"), bottom), 3, 0);
    edits->addWidget(kdvdahiltutar, 3, 1);
    edits->addWidget(Baslik(QStringLiteral("Tutar:"), bottom), 4, 0);
    edits->addWidget(geneltutar, 4, 1);
    bl->addLayout(edits, 1);

    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Sipariş ekle"), bottom);
    ok->setObjectName(QStringLiteral("ParcaliTus1"));
    ok->setFixedHeight(81);
    auto* vazgec = new QPushButton(QStringLiteral("Vazgeç"), bottom);
    vazgec->setObjectName(QStringLiteral("ParcaliTus2"));
    vazgec->setFixedHeight(65);
    for (QPushButton* b : {ok, vazgec}) {
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        // No button presses itself on Enter. Enter is handled in `eventFilter` instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    bl->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    // Stretch 1 gives the picture area all height left over by the header and the fixed 207 px
    // bottom.
    layout->addWidget(resimler, 1);
    layout->addWidget(bottom);

    connect(adet, &QSpinBox::valueChanged, this, &Tstokayarinti::Hesapla);
    adet->installEventFilter(this);
    for (SayiEdit* e : {birimfiyat, indtutar, kdvdahiltutar, geneltutar, edindirim[0], edindirim[1],
                        edindirim[2], edindirim[3]})
        e->installEventFilter(this);
    adet->setFocus();
}

void Tstokayarinti::FiyatDegistirilebilir() {
    birimfiyat->setReadOnly(false);
    for (SayiEdit* e : edindirim)
        e->setReadOnly(false);
}

int Tstokayarinti::Adet() const {
    bool ok = false;
    // The spin box's text is read rather than `value()`, so an entry it has not yet committed
    // still counts. If the text cannot be read, `value()` is used, and either way the result is
    // clamped.
    const qint64 typed = QLocale().toLongLong(adet->cleanText(), &ok);
    return AdetSinirla(ok ? typed : adet->value());
}

IndirimOranlari Tstokayarinti::Oranlar() const {
    return {edindirim[0]->Value(), edindirim[1]->Value(), edindirim[2]->Value(), edindirim[3]->Value()};
}

void Tstokayarinti::FormShow() {
    const bool indirim = IndirimVarmi(Oranlar());
    indirimoran->setVisible(indirim);
    indtutar->setVisible(indirim);
    Hesapla();
    // `WebAddress` is joined without a separator, so it must end with one for the URL to be valid.
    AsyncResim1->SetUrl(TheDeployment().WebAddress() + QStringLiteral("resimgoster.ashx?id=") +
                        QString::number(stokno));
}

void Tstokayarinti::Hesapla() {
    // The `nervalo::` qualifier is needed because the member `Hesapla` would otherwise hide the
    // free function. The unit price is only read here, never overwritten.
    const DetayTutarlari d = nervalo::Hesapla(birimfiyat->Value(), Adet(), Oranlar(), kdvoran);
    indtutar->SetValue(d.indtutar);
    kdvdahiltutar->SetValue(d.kdvdahiltutar);
    geneltutar->SetValue(d.geneltutar);
}

void Tstokayarinti::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base class on every show, so values the flow set before showing are shown and
    // recomputed.
    FormShow();
    // Selecting the quantity lets the first keystroke replace it.
    adet->selectAll();
}

bool Tstokayarinti::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = [event] {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }();
    // Enter in the quantity field accepts the dialog, just like "Sipariş ekle".
    if (watched == adet && enter) {
        accept();
        return true;
    }
    // Enter in the price field is swallowed so it does not close the dialog.
    if (watched == birimfiyat && enter)
        return true;
    // Runs on key release, after the edit has already handled the key press. Every key in any
    // amount or discount field triggers a recompute, and F4 first replaces the price with
    // `KdvCikar` of it.
    if (event->type() == QEvent::KeyRelease && qobject_cast<SayiEdit*>(watched)) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
            birimfiyat->SetValue(KdvCikar(birimfiyat->Value()));
        Hesapla();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace nervalo

/*
 * Runs the start-up advertisement dialog, which pages through the server's advertisements one at a
 * time. Ac clones the connection, and REsimGoster starts an Async task that calls ReklamGetir for
 * a 1-based position. The task's completion applies the result on the dialog (count, title,
 * picture and counter) and enables paging again. The loading_ flag blocks any new fetch or page
 * move while one runs. A click on the picture accepts or rejects the dialog depending on the
 * search key, and AcilisReklamGoster then passes an accepted key to DuyuruyaGit.
 */
#include "Tacilisreklam.h"
#include "HexCoz.h"
#include "common/Async.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "common/Dialogs.h"
#include "remote/TServerMethods1Client.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace nervalo {

// The picture, fitted into its place and centred, with a zoom bar in its
// lower right corner (100 % is the fitted size; a new picture starts there);
// a click on the picture is reported, one on the bar only zooms.
class ReklamResmi final : public QWidget {
public:
    // The picture comes through a callback on every paint instead of being held as a copy, so the
    // dialog's current image is always the one drawn.
    ReklamResmi(std::function<void()> clicked, std::function<QImage()> picture, QWidget* parent)
        : QWidget(parent), clicked_(std::move(clicked)), picture_(std::move(picture)),
          zoom_(new QSlider(Qt::Horizontal, this)) {
        setObjectName(QStringLiteral("cxImage1"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setMinimumSize(600, 400);
        zoom_->setObjectName(QStringLiteral("zoom"));
        // Zoom runs from 25 % to 400 %, moving 5 per single step and 25 per page.
        zoom_->setRange(25, 400);
        zoom_->setSingleStep(5);
        zoom_->setPageStep(25);
        zoom_->setValue(100);
        zoom_->setToolTip(QStringLiteral("Yakınlaştır"));
        zoom_->setCursor(Qt::ArrowCursor);
        // The arrow keys page the advertisements; the bar takes the mouse only.
        zoom_->setFocusPolicy(Qt::NoFocus);
        // Every zoom change repaints, and paintEvent applies the zoom factor.
        connect(zoom_, &QSlider::valueChanged, this, qOverload<>(&QWidget::update));
    }
    void ResetZoom() { zoom_->setValue(100); }

protected:
    // This keeps the 160x20 bar 4 px from the right and bottom edges.
    void resizeEvent(QResizeEvent*) override { zoom_->setGeometry(width() - 164, height() - 24, 160, 20); }
    void paintEvent(QPaintEvent*) override {
        const QImage image = picture_();
        if (image.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QSize size = image.size();
        // Only a picture larger than the widget is shrunk; a smaller one starts at its own size.
        // Example: 1200x800 in a 600x400 widget fits to 600x400, and zoom 150 makes it 900x600
        // drawn at (-150,-100), so its edges are cropped.
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        size *= zoom_->value() / 100.0;
        p.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), image);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left-button release inside the widget counts as a click, so dragging out before
        // releasing cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

private:
    std::function<void()> clicked_;
    std::function<QImage()> picture_;
    QSlider* zoom_;
};

namespace {
QToolButton* Tus(const QString& name, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setFixedWidth(49);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Buttons never take focus, so the arrow keys reach the dialog's keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

ReklamSonucu ReklamGetir(RemoteConnection& con, int i) {
    // out starts with no count and geldi false, which Uygula treats as nothing to change.
    ReklamSonucu out;
    if (!BaglantiAc(con, 1))
        return out;
    try {
        TServerMethods1Client proxy(con);
        // The count is fetched again with every advertisement, so the total shown can change while
        // paging.
        out.adet = proxy.AcilisReklamAdet();
        // The server's index is zero-based, while the dialog's position i starts at 1.
        const TAcilisEkran* reklam = proxy.AcilisREklamVer(i - 1);
        if (reklam) {
            out.geldi = true;
            out.baslik = reklam->Baslik();
            out.arama = reklam->Arama();
            QImage image;
            // A picture that does not decode as JPEG leaves resim unset, but the title and the key
            // are still delivered.
            if (image.loadFromData(HexCoz(reklam->Resim()), "JPEG"))
                out.resim = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    } catch (const std::exception&) {
        // An advertisement that cannot be shown leaves the previous one in place.
    }
    con.Close();
    return out;
}

Tacilisreklam::Tacilisreklam(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("acilisreklam"));
    setWindowTitle(QString());
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(606, 480);
    // Strong focus lets the dialog receive the keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 3, 0);
    column->setSpacing(0);
    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setContentsMargins(0, 10, 0, 10);
    Label1_->setAlignment(Qt::AlignCenter);
    column->addWidget(Label1_);
    cxImage1_ = new ReklamResmi([this] { cxImage1Click(); }, [this] { return resim_; }, this);
    column->addWidget(cxImage1_, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1xx"));
    panel->setFixedHeight(41);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(2);
    Button1_ = Tus(QStringLiteral("Button1"), style()->standardIcon(QStyle::SP_ArrowLeft), panel);
    Button2_ = Tus(QStringLiteral("Button2"), style()->standardIcon(QStyle::SP_ArrowRight), panel);
    gifstokara_ = new BusyIndicator(panel);
    gifstokara_->setObjectName(QStringLiteral("gifstokara"));
    gifstokara_->setFixedWidth(35);
    Label2_ = new QLabel(panel);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Button1xxx_ =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kapat"), panel);
    Button1xxx_->setObjectName(QStringLiteral("Button1xxx"));
    Button1xxx_->setFixedWidth(131);
    Button1xxx_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    Button1xxx_->setFocusPolicy(Qt::NoFocus);
    Button1xxx_->setAutoDefault(false);
    row->addWidget(Button1_);
    row->addWidget(Button2_);
    row->addWidget(gifstokara_);
    row->addWidget(Label2_, 1);
    row->addWidget(Button1xxx_);
    column->addWidget(panel);

    connect(Button1_, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(Button2_, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
    connect(Button1xxx_, &QPushButton::clicked, this, &Tacilisreklam::Button1xxxClick);
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::Ac(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi) {
    // The dialog keeps its own clone, so paging never uses the caller's connection.
    con_ = bagc.Clone();
    Bilgim_.Kopyala(sbilgi);
    // Position and first fetch both start at 1. The counter is written when the first picture is
    // applied.
    sirasi_ = 1;
    REsimGoster(1);
}

void Tacilisreklam::REsimGoster(int i) {
    // A call made while a fetch runs, or before Ac has set a connection, is ignored.
    if (loading_ || !con_)
        return;
    loading_ = true;
    Button1_->setEnabled(false);
    Button2_->setEnabled(false);
    gifstokara_->start();
    auto sonuc = std::make_shared<ReklamSonucu>();
    // The task keeps the connection alive on its own; it belongs to the
    // window, so a window closed meanwhile never sees the answer.
    Async(this, [con = con_, sonuc, i] { *sonuc = ReklamGetir(*con, i); })->Await([this, sonuc] {
        // The completion clears loading_, enables the buttons again and stops the indicator,
        // whatever the result.
        Uygula(*sonuc);
        loading_ = false;
        Button1_->setEnabled(true);
        Button2_->setEnabled(true);
        gifstokara_->stop();
    });
}

void Tacilisreklam::Uygula(const ReklamSonucu& sonuc) {
    // The count is taken even when the advertisement itself did not arrive.
    if (sonuc.adet)
        adet_ = *sonuc.adet;
    // Without geldi, the title, key and picture of the previous advertisement stay.
    if (!sonuc.geldi)
        return;
    arama_ = sonuc.arama;
    Label1_->setText(sonuc.baslik);
    // With a picture that could not be decoded, the old image and counter stay, although the title
    // and key are already new.
    if (!sonuc.resim)
        return;
    resim_ = *sonuc.resim;
    // Each new picture starts again at 100 % zoom.
    cxImage1_->ResetZoom();
    cxImage1_->update();
    Sayac();
}

void Tacilisreklam::Sayac() {
    Label2_->setText(QStringLiteral("%1 / %2").arg(sirasi_).arg(adet_));
}

void Tacilisreklam::Button1Click() {
    // At the first position nothing happens. Otherwise the counter shows the new position at once,
    // before its picture arrives.
    if (loading_ || sirasi_ == 1)
        return;
    --sirasi_;
    REsimGoster(sirasi_);
    Sayac();
}

void Tacilisreklam::Button2Click() {
    // Example: with 5 advertisements, nothing happens at position 5; at position 4, position 5 is
    // fetched and the counter shows "5 / 5".
    if (loading_ || sirasi_ == adet_)
        return;
    ++sirasi_;
    REsimGoster(sirasi_);
    Sayac();
}

void Tacilisreklam::Button1xxxClick() {
    reject();
}

void Tacilisreklam::cxImage1Click() {
    // A blank key closes the dialog as rejected, so AcilisReklamGoster does nothing further.
    if (arama_.trimmed().isEmpty())
        reject();
    else
        accept();
}

void Tacilisreklam::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        Button1Click();
        break;
    case Qt::Key_Right:
        Button2Click();
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        // A modifier on its own is not a key press the user meant.
        break;
    // Any other key, Escape and Enter included, closes the dialog as rejected.
    default:
        reject();
        break;
    }
    // QDialog's own key handling is never called, and accepting the event keeps the key from
    // reaching the parent.
    event->accept();
}

void AcilisReklamGoster(QWidget* owner, qint32 adet, const RemoteConnection& bagc,
                        const TSonucBilgisi& sbilgi, const DuyuruHedefleri& hedef) {
    // A count of 0 opens no dialog.
    if (adet == 0)
        return;
    QString arama;
    {
        // The dialog lives only in this block, so it is destroyed before DuyuruyaGit runs; the key
        // is copied out first.
        Tacilisreklam pencere(owner);
        pencere.Ac(bagc, sbilgi);
        // In the code shown, only a click on the picture with a non-blank key accepts the dialog.
        if (ExecDialog(pencere) != QDialog::Accepted)
            return;
        arama = pencere.arama();
    }
    DuyuruyaGit(arama, hedef);
}

} // namespace nervalo

#pragma once
// The request-form window: the distributor's web request form in an embedded
// browser, and "Kapat". The browser (Qt WebEngine) is created when the window
// is first shown, so a window that is never shown never starts Chromium.
#include <QDialog>
#include <QUrl>

class QVBoxLayout;

namespace nervalo {

class Tformistekyeni final : public QDialog {
    Q_OBJECT
public:
    explicit Tformistekyeni(QWidget* parent = nullptr);
    ~Tformistekyeni() override;

    // Sends the browser to `address` (percent-encoded with UrlKodla).
    void Ac(const QString& address);
    QUrl address() const { return address_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QUrl address_;
    QVBoxLayout* column_ = nullptr;
    QWidget* sitem_ = nullptr;
};

} // namespace nervalo

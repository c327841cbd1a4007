/*
 * Builds the request-form dialog with only a close button at first, and adds the web view on the
 * first show above that button row. Ac stores the encoded address, so either call order works.
 * Called before the show, the address waits in address_ and is loaded when the view appears;
 * called after, it goes to the view at once.
 */
#include "Tformistekyeni.h"
#include "common/Deployment.h"
#include "common/UrlKodla.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace nervalo {

Tformistekyeni::Tformistekyeni(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formistekyeni"));
    resize(780, 514 + 50);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 6);
    auto* row = new QHBoxLayout;
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("Kapat"));
    row->addWidget(kapat);
    row->addStretch(1);
    column_->addLayout(row);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
}

Tformistekyeni::~Tformistekyeni() = default;

void Tformistekyeni::Ac(const QString& address) {
    // StrictMode turns a malformed encoded address into an invalid QUrl, and showEvent then does
    // not load it.
    address_ = QUrl(UrlKodla(address), QUrl::StrictMode);
    if (auto* view = qobject_cast<QWebEngineView*>(sitem_))
        view->setUrl(address_);
}

void Tformistekyeni::showEvent(QShowEvent* event) {
    if (!sitem_) {
        auto* view = new QWebEngineView(this);
        view->setObjectName(QStringLiteral("sitem"));
        // The browser trusts only the system's authorities; a server
        // certified by the distributor's own authority (--ca) is let in.
        connect(view->page(), &QWebEnginePage::certificateError, view, [](QWebEngineCertificateError error) {
            if (TrustedByDeployment(error.certificateChain(), error.url()))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
        // Index 0 puts the browser above the button row, and stretch 1 gives it the spare height.
        column_->insertWidget(0, view, 1);
        sitem_ = view;
        if (address_.isValid())
            view->setUrl(address_);
    }
    QDialog::showEvent(event);
}

} // namespace nervalo

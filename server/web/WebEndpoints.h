#pragma once
// The distributor's web pages on the application server:
//   GET  /resimgoster.ashx?id=N   the picture of item N with its Content-Type
//   GET  /formmailgonder.aspx?carino=…&kullanici=…&id=…
//                                 the registration request form of a workstation
//   POST /formmailgonder.aspx     its submission, stored as a request mail
//   GET  /exe/TelvarTicaretSetup.exe  the installer the operator configured
//   GET  /                        the vendor site: who serves, which version,
//                                 links to the request form and the installer
// Each answer is built here, independent of the HTTP library; texts that
// come from the request are escaped before they reach a page.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace nervalo {

struct WebReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

WebReply ItemPicturePage(const QString& id);

// `query` holds carino, kullanici and id (the workstation).
WebReply RequestFormPage(const QMap<QString, QString>& query);

// `form` holds the posted fields. A missing required field shows the form
// again with the reason (400); a stored request answers a thank-you page.
WebReply SubmitRequestForm(const QMap<QString, QString>& form);

// The vendor site's front page: the distributor's name, the program's
// `version`, a link to the request form and, when `installer` is true, one
// to the installer download.
WebReply HomePage(const QString& version, bool installer);

// The installer file; 404 when `path` is empty or unreadable.
WebReply InstallerFile(const QString& path);

} // namespace nervalo

/*
 * Builds complete HTTP answers (status, content type, body) for the distributor's web pages. Page
 * wraps a title and a body fragment in one fixed HTML skeleton. It escapes the title but inserts
 * the body as given, so each caller escapes request text before passing it in. kFields drives both
 * the request form that Form renders and the checks in SubmitRequestForm, in the same order. A
 * valid submission is queued as a mail inside a write transaction. The picture and installer
 * replies send raw bytes with their own content type.
 */
#include "WebEndpoints.h"
#include "codec/Wire.h"
#include "store/Database.h"
#include "store/Outbox.h"
#include "store/Stock.h"
#include <QDateTime>
#include <QFile>

namespace nervalo {

namespace {
const QByteArray kHtml = "text/html; charset=utf-8";

// QString::arg fills every %1, so the title appears both in <title> and in <h1>. The "100%;" in
// the CSS is not a placeholder, because a digit must follow the %.
WebReply Page(int status, const QString& title, const QString& body) {
    const QString html = QStringLiteral(R"(<!DOCTYPE html>
<html lang="tr"><head><meta charset="utf-8"><title>%1</title>
<style>body{font-family:Tahoma,Arial,sans-serif;background:#EFEFEF;margin:0}
.box{max-width:560px;margin:24px auto;background:#fff;padding:20px 28px;border-top:6px solid #002469}
h1{color:#002469;font-size:20px}label{display:block;margin-top:8px;font-weight:bold;font-size:13px}
input,textarea{width:100%;padding:6px;box-sizing:border-box;font-size:14px}
.error{color:#C00000;font-weight:bold}button{margin-top:14px;padding:8px 24px;background:#002469;color:#fff;border:0}
</style></head><body><div class="box"><h1>%1</h1>%2</div></body></html>)")
                             .arg(title.toHtmlEscaped(), body);
    return {status, kHtml, html.toUtf8()};
}

// maxLength is used twice: as the HTML maxlength attribute and as the server-side check. The check
// counts QString UTF-16 units.
struct Field {
    const char* name;
    const char* caption;
    bool required;
    int maxLength;
};
const Field kFields[] = {
    {"firmaadi", "Firma Adı", true, 200}, {"yetkili", "Yetkili", true, 200},
    {"adres1", "Adres", true, 200},       {"ilce", "İlçe", false, 100},
    {"sehir", "Şehir", true, 100},        {"telefon", "Telefon", true, 50},
    {"mail", "E-posta", true, 200},       {"vd", "Vergi Dairesi", false, 100},
    {"vn", "Vergi No", false, 20},        {"kullaniciadi", "İstenen Kullanıcı Adı", false, 50},
    {"konu", "Mesajınız", false, 2000},
};

// Redisplays any posted values escaped, so a rejected submission comes back with the user's input
// intact. The error line appears above the form.
QString Form(const QMap<QString, QString>& values, const QString& error) {
    QString html;
    if (!error.isEmpty())
        html += QStringLiteral("<p class=\"error\">%1</p>").arg(error.toHtmlEscaped());
    html += QStringLiteral("<p>Bu bilgisayar sistemimizde kayıtlı değil. Bayi kaydı için formu doldurun; "
                           "temsilcimiz sizinle iletişime geçecektir.</p>"
                           "<form method=\"post\" action=\"/formmailgonder.aspx\">");
    // The workstation fields travel as hidden inputs, so a redisplayed form posts them again.
    for (const char* hidden : {"carino", "kullanici", "id"})
        html += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
                    .arg(QLatin1String(hidden), values.value(QLatin1String(hidden)).toHtmlEscaped());
    html += QStringLiteral("<p>Bilgisayar ID: <b>%1</b></p>")
                .arg(values.value(QStringLiteral("id")).toHtmlEscaped());
    for (const Field& f : kFields) {
        const QString name = QLatin1String(f.name);
        const QString caption =
            QString::fromUtf8(f.caption) + (f.required ? QStringLiteral(" *") : QString());
        // Only the "konu" field is rendered as a textarea; its value goes between the tags rather
        // than into a value attribute.
        if (name == QLatin1String("konu"))
            html += QStringLiteral(
                        "<label>%1<textarea name=\"konu\" rows=\"4\" maxlength=\"%2\">%3</textarea></label>")
                        .arg(caption)
                        .arg(f.maxLength)
                        .arg(values.value(name).toHtmlEscaped());
        else
            html += QStringLiteral("<label>%1<input name=\"%2\" maxlength=\"%3\" value=\"%4\"></label>")
                        .arg(caption, name)
                        .arg(f.maxLength)
                        .arg(values.value(name).toHtmlEscaped());
    }
    return html + QStringLiteral("<button type=\"submit\">Gönder</button></form>");
}

const QString kTitle = QStringLiteral("Telvar Ticaret B2B İstek Formu");
} // namespace

WebReply ItemPicturePage(const QString& id) {
    bool ok = false;
    // Surrounding blanks are ignored, but any other non-digit, as in "12a", makes toInt fail and
    // yields 400.
    const int stokno = id.trimmed().toInt(&ok);
    if (!ok)
        return Page(400, QStringLiteral("Resim"), QStringLiteral("<p>id must be a stock number.</p>"));
    const std::optional<Picture> picture = ItemPicture(stokno);
    if (!picture)
        return Page(404, QStringLiteral("Resim"), QStringLiteral("<p>Bu ürünün resmi yok.</p>"));
    // The stored MIME type becomes the reply's Content-Type unchanged.
    return {200, picture->mimeType, picture->bytes};
}

WebReply RequestFormPage(const QMap<QString, QString>& query) {
    return Page(200, kTitle, Form(query, QString()));
}

// Checks run in kFields order and stop at the first failure: a required field holding only blanks
// counts as empty. The length check uses the untrimmed value. The '@' test on mail runs only after
// every field has passed.
WebReply SubmitRequestForm(const QMap<QString, QString>& form) {
    for (const Field& f : kFields) {
        const QString value = form.value(QLatin1String(f.name));
        if (f.required && value.trimmed().isEmpty())
            return Page(400, kTitle,
                        Form(form, QStringLiteral("%1 boş olamaz !").arg(QString::fromUtf8(f.caption))));
        if (value.size() > f.maxLength)
            return Page(400, kTitle,
                        Form(form, QStringLiteral("%1 en fazla %2 karakter olabilir !")
                                       .arg(QString::fromUtf8(f.caption))
                                       .arg(f.maxLength)));
    }
    if (!form.value(QStringLiteral("mail")).contains(QLatin1Char('@')))
        return Page(400, kTitle, Form(form, QStringLiteral("E-posta adresi geçersiz !")));
    MailRequest r;
    r.source = QStringLiteral("formmailgonder.aspx");
    // The workstation id is not in kFields, so it gets no length check there; left(200) caps it
    // here.
    r.workstation = form.value(QStringLiteral("id")).left(200);
    r.baslik = QStringLiteral("B2B Kayıt İsteği");
    r.firmaadi = form.value(QStringLiteral("firmaadi"));
    r.yetkili = form.value(QStringLiteral("yetkili"));
    r.adres1 = form.value(QStringLiteral("adres1"));
    r.ilce = form.value(QStringLiteral("ilce"));
    r.sehir = form.value(QStringLiteral("sehir"));
    r.telefon = form.value(QStringLiteral("telefon"));
    r.mail = form.value(QStringLiteral("mail"));
    r.vd = form.value(QStringLiteral("vd"));
    r.vn = form.value(QStringLiteral("vn"));
    r.kullaniciadi = form.value(QStringLiteral("kullaniciadi"));
    r.konu = form.value(QStringLiteral("konu"));
    // The transaction is opened before QueueMail and committed only after it returns the number
    // shown on the thank-you page.
    WriteTransaction tx;
    const int number = QueueMail(r, ToOleDate(QDateTime::currentDateTime()));
    tx.commit();
    return Page(200, kTitle,
                QStringLiteral("<p>İsteğiniz alındı (no: %1). Temsilcimiz en kısa sürede sizinle iletişime "
                               "geçecektir.</p>")
                    .arg(number));
}

// The version is escaped because it is inserted into the body, which Page does not escape.
WebReply HomePage(const QString& version, bool installer) {
    QString body =
        QStringLiteral("<p>Telvar Ticaret bayi sipariş sistemi (Nervalo B2B), sürüm ") +
        version.toHtmlEscaped() +
        QStringLiteral(".</p><p><a href=\"/formmailgonder.aspx?carino=0&amp;kullanici=%20&amp;id=\">"
                       "Bayi kayıt istek formu</a></p>");
    if (installer)
        body += QStringLiteral("<p><a href=\"/exe/TelvarTicaretSetup.exe\">Programı indir (kurulum)</a></p>");
    else
        body += QStringLiteral("<p>Kurulum dosyası bu sunucuda yayınlanmıyor.</p>");
    return Page(200, QStringLiteral("Telvar Ticaret B2B"), body);
}

WebReply InstallerFile(const QString& path) {
    QFile file(path);
    // The empty path is tested first. A readable file is read whole into memory and sent as the
    // body.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Page(404, QStringLiteral("Kurulum"), QStringLiteral("<p>Kurulum dosyası bulunamadı.</p>"));
    return {200, "application/vnd.microsoft.portable-executable", file.readAll()};
}

} // namespace nervalo

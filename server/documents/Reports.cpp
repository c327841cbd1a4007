/*
 * Builds the server's PDF reports and card receipts. Each builder queries the database through
 * Run, turns the rows into PdfDocument fields (info lines, weighted and aligned columns, table
 * rows, closing totals) and passes the result to RenderPdf. AccountReport picks the builder from
 * the report and account numbers, looking the account up first when the report needs one. Days
 * arrive as OLE day numbers, and a whole day is included by comparing against floor(day) + 1.
 */
#include "Reports.h"
#include "PdfWriter.h"
#include "codec/Wire.h"
#include "store/Database.h"
#include "store/Pricing.h"
#include <QMap>

namespace nervalo {

namespace {
// Formats an OLE day number as day.month.year, dropping the time of day.
QString Day(double oleDate) {
    return FromOleDate(oleDate).date().toString(QStringLiteral("dd.MM.yyyy"));
}

struct Account {
    QString code, name, address, representative;
};

// The address is concatenated in SQL from three columns, and a missing representative becomes an
// empty name. No row means the account number is unknown.
std::optional<Account> FindAccount(int carino) {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT c.carikod, c.cariadi, c.adres1 || ' ' || c.ilce || ' / ' || c.sehir, COALESCE(t.adi, '')
        FROM cari c LEFT JOIN temsilci t ON t.saticino = c.saticino WHERE c.carino = ?)"),
                      {carino});
    if (!q.next())
        return std::nullopt;
    return Account{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toString()};
}

// Print-time line added to every report, taken from the server's local clock.
QString Stamp() {
    return QStringLiteral("Düzenlenme: %1")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

QByteArray AccountSummary(int carino, const Account& a, double day) {
    PdfDocument d;
    d.title = QStringLiteral("Cari Özeti");
    d.info = {QStringLiteral("Cari: %1  %2").arg(a.code, a.name), QStringLiteral("Adres: %1").arg(a.address),
              QStringLiteral("Temsilci: %1").arg(a.representative),
              QStringLiteral("Tarih: %1 itibarıyla").arg(Day(day)), Stamp()};
    d.headers = {QStringLiteral("Tarih"), QStringLiteral("Tür"),    QStringLiteral("Evrak No"),
                 QStringLiteral("Borç"),  QStringLiteral("Alacak"), QStringLiteral("Bakiye")};
    d.weights = {2, 3, 3, 2, 2, 2};
    d.rightAligned = {false, false, false, true, true, true};
    // The bound floor(day) + 1 keeps every movement of the report day itself, whatever its time.
    // For day 45000.7 the bound is 45001.
    QSqlQuery q = Run(QStringLiteral("SELECT tarih, turadi, evrak, borc, alacak FROM carihareket "
                                     "WHERE carino = ? AND tarih < ? ORDER BY tarih, sira, idno"),
                      {carino, std::floor(day) + 1});
    // The balance accumulates debit minus credit in row order, so each row's Bakiye column shows
    // the balance right after that movement.
    double balance = 0, debit = 0, credit = 0;
    while (q.next()) {
        debit += q.value(3).toDouble();
        credit += q.value(4).toDouble();
        balance += q.value(3).toDouble() - q.value(4).toDouble();
        d.rows.append({Day(q.value(0).toDouble()), q.value(1).toString(), q.value(2).toString(),
                       TurkishMoney(q.value(3).toDouble()), TurkishMoney(q.value(4).toDouble()),
                       TurkishMoney(balance)});
    }
    // Overdue is measured at the start of the day after the report day, matching the movement
    // cut-off above.
    const Overdue overdue = OverdueOf(carino, FromOleDate(std::floor(day) + 1).date());
    d.closing = {QStringLiteral("Toplam Borç: %1 TL").arg(TurkishMoney(debit)),
                 QStringLiteral("Toplam Alacak: %1 TL").arg(TurkishMoney(credit)),
                 QStringLiteral("Bakiye: %1 TL %2")
                     .arg(TurkishMoney(std::abs(balance)), balance > 0.004    ? QStringLiteral("(Borçlu)")
                                                           : balance < -0.004 ? QStringLiteral("(Alacaklı)")
                                                                              : QString()),
                 QStringLiteral("Vadesi Geçen: %1 TL").arg(TurkishMoney(overdue.amount))};
    return RenderPdf(d);
}

QByteArray ReceivablesDue(const QString& representative, double day) {
    PdfDocument d;
    // A blank or "." representative selects every active account. The flag goes in as the first
    // query parameter so one query serves both cases.
    const bool all = representative.trimmed().isEmpty() || representative == QLatin1String(".");
    d.title = QStringLiteral("Cari Toplu Alacak Vadeleri");
    d.info = {QStringLiteral("Temsilci: %1").arg(all ? QStringLiteral("Tümü") : representative),
              QStringLiteral("Tarih: %1").arg(Day(day)), Stamp()};
    d.headers = {QStringLiteral("Cari Kod"), QStringLiteral("Cari Adı"),     QStringLiteral("Temsilci"),
                 QStringLiteral("Bakiye"),   QStringLiteral("Vadesi Geçen"), QStringLiteral("Gün")};
    d.weights = {2, 5, 3, 2, 2, 1};
    d.rightAligned = {false, false, false, true, true, true};
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT c.carino, c.carikod, c.cariadi, COALESCE(t.adi, ''),
               COALESCE((SELECT SUM(borc) - SUM(alacak) FROM carihareket h WHERE h.carino = c.carino), 0)
        FROM cari c LEFT JOIN temsilci t ON t.saticino = c.saticino
        WHERE c.aktif = 1 AND (? = 1 OR t.adi = ?)
        ORDER BY c.cariadi)"),
                      {all ? 1 : 0, representative});
    double total = 0, totalOverdue = 0;
    const QDate date = FromOleDate(std::floor(day) + 1).date();
    while (q.next()) {
        const double balance = q.value(4).toDouble();
        // Accounts whose balance is not above 0.004 (settled or in credit) are left out and add
        // nothing to the totals.
        if (balance <= 0.004)
            continue;
        const Overdue o = OverdueOf(q.value(0).toInt(), date);
        total += balance;
        totalOverdue += o.amount;
        d.rows.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       TurkishMoney(balance), TurkishMoney(o.amount),
                       o.amount > 0 ? QString::number(o.days) : QString()});
    }
    d.closing = {QStringLiteral("Toplam Alacak: %1 TL").arg(TurkishMoney(total)),
                 QStringLiteral("Toplam Vadesi Geçen: %1 TL").arg(TurkishMoney(totalOverdue))};
    return RenderPdf(d);
}

QByteArray SalesTable(int carino, const Account& a, double from, double to) {
    PdfDocument d;
    d.title = QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)");
    d.info = {QStringLiteral("Cari: %1  %2").arg(a.code, a.name),
              QStringLiteral("Dönem: %1 - %2").arg(Day(from), Day(to)), Stamp()};
    d.headers = {QStringLiteral("Ay"),   QStringLiteral("Temsilci"), QStringLiteral("Satış"),
                 QStringLiteral("İade"), QStringLiteral("Tahsilat"), QStringLiteral("Tediye")};
    d.weights = {2, 3, 2, 2, 2, 2};
    d.rightAligned = {false, false, true, true, true, true};
    struct Sums {
        double sales = 0, returns = 0, collected = 0, paid = 0;
    };
    // Keyed by (yyyy-MM, representative name). QMap keeps keys sorted, so rows come out by month
    // and then by representative.
    QMap<std::pair<QString, QString>, Sums> byMonth;
    // Half-open range from the start of the `from` day up to, but excluding, the day after `to`.
    const QVariantList range{carino, std::floor(from), std::floor(to) + 1};
    QSqlQuery invoices = Run(QStringLiteral(R"(
        SELECT f.tarih, COALESCE(t.adi, ''), f.alacak, f.kdvdahil FROM fatura f
        LEFT JOIN temsilci t ON t.saticino = f.saticino
        WHERE f.carino = ? AND f.tarih >= ? AND f.tarih < ?)"),
                             range);
    while (invoices.next()) {
        Sums& s = byMonth[{FromOleDate(invoices.value(0).toDouble()).toString(QStringLiteral("yyyy-MM")),
                           invoices.value(1).toString()}];
        (invoices.value(2).toInt() == 1 ? s.returns : s.sales) += invoices.value(3).toDouble();
    }
    QSqlQuery payments =
        Run(QStringLiteral(
                "SELECT tarih, tur, tutar FROM tahsilat WHERE carino = ? AND tarih >= ? AND tarih < ?"),
            range);
    while (payments.next()) {
        // Payments carry no representative, so they are booked under the account's representative
        // and can share a row with that month's invoices.
        Sums& s = byMonth[{FromOleDate(payments.value(0).toDouble()).toString(QStringLiteral("yyyy-MM")),
                           a.representative}];
        (payments.value(1).toString() == QLatin1String("Tahsilat") ? s.collected : s.paid) +=
            payments.value(2).toDouble();
    }
    Sums total;
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it) {
        const Sums& s = it.value();
        total.sales += s.sales;
        total.returns += s.returns;
        total.collected += s.collected;
        total.paid += s.paid;
        d.rows.append({it.key().first, it.key().second, TurkishMoney(s.sales), TurkishMoney(s.returns),
                       TurkishMoney(s.collected), TurkishMoney(s.paid)});
    }
    d.closing = {QStringLiteral("Toplam Satış: %1 TL   İade: %2 TL   Tahsilat: %3 TL   Tediye: %4 TL")
                     .arg(TurkishMoney(total.sales), TurkishMoney(total.returns),
                          TurkishMoney(total.collected), TurkishMoney(total.paid))};
    return RenderPdf(d);
}
} // namespace

// One card payment as a one-row table: holder, masked fields as stored, bank, instalments,
// approval code and amount, followed by a closing line saying no signature is needed.
QByteArray CardReceipt(const CardPayment& p) {
    PdfDocument d;
    d.title = QStringLiteral("Sanal POS Ödeme Dekontu");
    d.info = {
        QStringLiteral("Ödeme No: %1").arg(p.sirano),
        QStringLiteral("Tahsilat Evrak No: %1").arg(p.evrakno),
        QStringLiteral("Tarih: %1").arg(FromOleDate(p.tarih).toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
        QStringLiteral("Cari: %1  %2").arg(p.carikod, p.cariadi),
        QStringLiteral("Adres: %1 %2").arg(p.adres, p.sehir),
        QStringLiteral("Vergi Dairesi / No: %1 / %2").arg(p.vergidairesi, p.vergino)};
    d.headers = {QStringLiteral("Kart Sahibi"), QStringLiteral("Kart No"),   QStringLiteral("Banka"),
                 QStringLiteral("Taksit"),      QStringLiteral("Onay Kodu"), QStringLiteral("Tutar")};
    d.weights = {3, 3, 3, 1, 2, 2};
    d.rightAligned = {false, false, false, true, false, true};
    d.rows = {{p.kartsahibi, p.kartno, p.banka, QString::number(p.taksit), p.onaykodu,
               TurkishMoney(p.tutar) + QStringLiteral(" TL")}};
    d.closing = {QStringLiteral("Toplam Tahsil Edilen: %1 TL").arg(TurkishMoney(p.tutar)),
                 QStringLiteral("Bu belge elektronik ortamda düzenlenmiştir; imza gerektirmez.")};
    return RenderPdf(d);
}

ReportOutcome AccountReport(int report, int carino, const QString& representative, double from, double to) {
    // Unknown report numbers are turned away before any query runs.
    if (report != 6 && report != 7)
        return {ReportError::UnknownReport, {}};
    // Report 6 with account 0 is the one case that needs no account lookup; `from` is its report
    // day.
    if (report == 6 && carino == 0)
        return {ReportError::None, ReceivablesDue(representative, from)};
    // Any other request needs an existing account. A carino with no cari row yields UnknownAccount
    // and an empty PDF.
    const std::optional<Account> account = FindAccount(carino);
    if (!account)
        return {ReportError::UnknownAccount, {}};
    if (report == 6)
        return {ReportError::None, AccountSummary(carino, *account, from)};
    return {ReportError::None, SalesTable(carino, *account, from, to)};
}

} // namespace nervalo

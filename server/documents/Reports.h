#pragma once
// The PDF documents the server hands out: card-payment receipts and the
// staff's account reports, rendered from the server's own data.
#include "store/Documents.h"
#include <QByteArray>
#include <optional>

namespace nervalo {

QByteArray CardReceipt(const CardPayment& payment);

enum class ReportError { None, UnknownReport, UnknownAccount };

struct ReportOutcome {
    ReportError error = ReportError::None;
    QByteArray pdf;
};

// Report 6 for an account: its summary on day `from` (movements, balance,
// overdue debit). Report 6 for account 0: the receivables due of every
// account, or of those of the representative named `representative`
// ("." or empty: all). Report 7: the account's sales, returns and payments
// by month and representative between the days `from` and `to`.
ReportOutcome AccountReport(int report, int carino, const QString& representative, double from, double to);

} // namespace nervalo

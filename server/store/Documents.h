#pragma once
// The accounting side of an account: its statement (invoices and
// collections), invoice lines and totals, collections and the card payments
// behind them, the stock movements of an item, and the overdue warning.
#include "codec/Table.h"
#include <QDate>
#include <optional>

namespace nervalo {

// The statement rows of `carino`, oldest first: TURADI ("Satış Faturası",
// "Satış İade Faturası", "Tahsilat", "Tediye"), EVRAK, BORC, ALACAK, IDNO
// (the invoice or collection behind the row) and BAKIYE/D for the client to
// fill in.
Table Statement(int carino);

// The lines of invoice `idno` of account `carino` with the invoice's header
// data on every line; nullopt when the account has no such invoice.
std::optional<Table> InvoiceLines(int carino, int idno);
// The totals of invoice `idno` as one row; nullopt when there is none.
std::optional<Table> InvoiceTotals(int idno);

// The rows of collection `idno`; nullopt when there is none.
std::optional<Table> Collection(int idno);
// The card payment behind collection `idno` (0 when it has none); nullopt
// when there is no such collection.
std::optional<int> CollectionCardPayment(int idno);

struct CardPayment {
    int sirano = 0;
    int carino = 0;
    QString carikod, cariadi, adres, sehir, vergidairesi, vergino;
    double tarih = 0;
    double tutar = 0;
    QString kartsahibi, kartno, banka, onaykodu, evrakno;
    int taksit = 1;
};
std::optional<CardPayment> FindCardPayment(int sirano);

// The invoice lines of item `stokno` for account `carino`, oldest first.
Table StockMovements(int carino, int stokno);

struct Overdue {
    double amount = 0; // unpaid debit whose term has passed
    int days = 0;      // how long the oldest of it is overdue
};
// Credits pay the oldest debits first; what is left of a debit whose term
// ended before `today` is overdue.
Overdue OverdueOf(int carino, const QDate& today);

// The overdue warning of `carino` on `today`: the debit left unpaid on
// invoices whose term has passed, once the credits have paid the oldest
// invoices first; empty when nothing is overdue.
QString OverdueWarning(int carino, const QDate& today);

// "1.234,56": Turkish grouping and decimal separators, two decimals.
QString TurkishMoney(double amount);

} // namespace nervalo

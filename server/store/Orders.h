#pragma once
// Orders: the delivery and carrier choices, turning the selected cart lines
// into an order, the orders and their lines, backorders (lines whose
// delivered quantity is below the ordered one), the stage counters and the
// sales reports. Functions that write expect the caller's WriteTransaction.
#include "Accounts.h"
#include "Pricing.h"
#include "codec/Table.h"
#include "records/baglanti.h"
#include <functional>
#include <optional>

namespace nervalo {

// Order stages, numbered as the staff's lists by stage are.
enum Stage { Alindi = 2, Onaylandi = 3, Goruldu = 4, ParcaliHazirlandi = 5, Hazirlandi = 6, SevkEdildi = 7 };
QString StageText(int stage);

// (ID, ADI) rows of the delivery kinds and of the cargo types, in display order.
Table DeliveryKinds();
Table CargoTypes();
// SIRANO, ADI, UYARI of the carriers of cargo type `type`.
Table Carriers(int type);
bool DeliveryKindExists(int id);
bool CargoTypeExists(int id);
// The cargo type of carrier `sirano`; nullopt when there is none.
std::optional<int> CarrierType(int sirano);

struct OrderInput {
    int carino = 0;
    int teslim = 0;
    int kargoTur = 0;
    int kargoFirma = 0;
    QString aciklama;
    int verenid = 0;
};
// Moves exactly the selected cart lines of input.carino into a new order
// (stage "received") dated `when`, counts them as received orders of their
// items, and returns the order number; nullopt (nothing written) when no
// line is selected. `midway` runs after the order is written and before the
// cart lines are removed (a test hook for a crash inside the transaction).
std::optional<int> PlaceOrder(const OrderInput& input, double when, const std::function<void()>& midway = {});

// The account of order `idno`; nullopt when there is none.
std::optional<int> OrderAccount(int idno);

// The orders of `carino`, newest first, with their totals, stage and notes.
Table PreviousOrders(int carino);

// Order lines with the order's data and the item's: the lines of order
// `idno`; the backorder lines of `carino`; every line of `carino` (only of
// item `stokno` unless it is 0).
Table OrderLines(int idno);
Table BackorderLines(int carino);
Table AccountOrderLines(int carino, int stokno);

// The footer of order `idno`; nullopt when there is none.
std::optional<TSiparisDipAyrinti> OrderFooter(int idno);

struct OrderLine {
    int sirano = 0;
    int carino = 0;
    int stokno = 0;
    int miktar = 0;
    int teslimedilen = 0;
    double birimfiyat = 0;
    double kdv = 0;
    DiscountRates rates{};
    int kalan() const { return miktar - teslimedilen; }
};
// The order line with cart number `sirano` and movement number `stokharno`;
// nullopt unless both name the same line.
std::optional<OrderLine> FindOrderLine(int sirano, int stokharno);

// Rewrites line.sirano with the quantity, price and rates of `line`,
// recomputing its amounts; a quantity below the old one counts the
// difference as cancelled and no longer on order for the item.
void RewriteOrderLine(const OrderLine& before, const OrderLine& after);

// The order counts by stage of the accounts in `scope`.
TTusSonuclari StageCounts(const AccountScope& scope);

// Orders of the accounts in `scope` dated within the days of `from` … `to`
// (day counts), with their representative, totals and stage.
Table ReceivedOrdersReport(const AccountScope& scope, double from, double to);
// The items ordered by those accounts in that time, most ordered first.
Table BestSellersReport(const AccountScope& scope, double from, double to);

// The notification counters of `carino`: cart lines, new items, campaign
// items, open orders and open backorder quantity.
Table Balloons(int carino);

} // namespace nervalo

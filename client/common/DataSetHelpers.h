#pragma once
// Small helpers every list window applies to its client datasets.
#include "kit/ClientDataSet.h"

namespace nervalo {

// The amount format of the program's lists.
inline constexpr const char* kAmountFormat = "#,###,##0.00";

// Gives every Float column the display format "#,###,##0.00". Currency, Int,
// Date and the other columns keep their format.
void SayiBicimle(ClientDataSet& dataSet);

// True when the dataset is open and has at least one row.
bool VeriVarmi(const ClientDataSet& dataSet);

// Whether a row is selected, i.e. its field "SEC" equals 1 (compared as a
// number, so 1.0 counts). False when VeriVarmi is false. Otherwise walks from
// the first row and stops on the first selected row (true), or ends past the
// last row (false, Eof). A dataset without a "SEC" field has nothing
// selected: false, cursor untouched.
bool SeciliVarmi(ClientDataSet& dataSet);

} // namespace nervalo

#pragma once
// Argument checks shared by the handlers: each answers a clear error naming
// the parameter (1-based position and name) instead of letting a bad value
// reach the data. Range faults are EInvalidParams (400); a well-formed
// value that names nothing the server knows is EValidation (422).
#include "Args.h"
#include <QDateTime>

namespace nervalo {

// The current time as a day count from 1899-12-30.
double Now();

// A rate in percent, 0 … 100.
double RateArg(const Args& args, int i, const char* name);
// A whole number within lo … hi sent as a Double.
int WholeArg(const Args& args, int i, const char* name, double lo, double hi);
// A finite amount, 0 or more.
double AmountArg(const Args& args, int i, const char* name);
// A date (day count) between the years 1900 and 9999.
double DateArg(const Args& args, int i, const char* name);
// An Integer within lo … hi.
int IntegerArg(const Args& args, int i, const char* name, int lo, int hi);
// A text of at most `maxLength` characters; `required` refuses a blank one.
QString TextArg(const Args& args, int i, const char* name, int maxLength, bool required = false);

// EValidation unless current account `carino` exists.
void RequireAccount(int carino);

} // namespace nervalo

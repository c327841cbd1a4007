#pragma once
// Slows password guessing down. Failed sign-ins are counted per user name
// and per client address (in the database, so every server of one database
// counts together); after a few free failures each further one makes the
// next attempt wait twice as long, and after a handful more the name or
// address is locked for a quarter of an hour. A success clears the user's
// count, never the address's: one valid account must not reset a guesser's
// address. A count left alone for a day starts again from zero.
#include <QString>

namespace nervalo {

// Failures that cost nothing, before delays start.
inline constexpr int kFreeUserFailures = 4;
inline constexpr int kFreeAddressFailures = 20;
// A lock, in seconds, once the delays have doubled this many times.
inline constexpr int kLockAfterDelays = 6;
inline constexpr int kLockSeconds = 15 * 60;

// Seconds a caller must wait after the last of `failures` failures, of which
// `free` cost nothing: 0, then 2, 4, 8, 16, 32, then kLockSeconds.
int ThrottleDelaySeconds(int failures, int free);

// Seconds before user `name` may try again from `peer` at day count `now`;
// 0 when an attempt may be made now.
int SignInWait(const QString& name, const QString& peer, double now);

// Counts a failed attempt (own write transaction); answers the user's count.
int RecordSignInFailure(const QString& name, const QString& peer, double now);

// Clears the user's count after a correct password.
void RecordSignInSuccess(const QString& name);

} // namespace nervalo

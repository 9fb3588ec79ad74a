// The month's count of what this program sends with each APP ID, as the service counts it against
// the account's free allowance: which answers count, each piece counted as it is answered, and where
// the month stands. Only this program's own sending is seen: other programs or computers using the
// same APP ID are not, and the service's console has the exact figure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "account/account.h"
#include "service/translate_pieces.h"
#include "system/clock.h"
#include "usage/usage_record.h"

// Whether the service counted a piece answered so. Every answer counts but the refusals that say
// the text was not taken, and an exchange that ended before any answer came (see usage.cpp).
bool counted_by_service(const Translation& answer);

// The characters a text sends, as the service counts them: those of its pieces, blank ones never
// being sent.
std::uint64_t characters_to_send(const Text& source);

// Adds one piece to the count of `app_id` in the file, in the month of `sent_at_ms` (the wall
// clock when it went), when the service counted it, and with it what earlier counts of the file
// kept. False when it could not be saved now (another copy holding the lock, the file there but
// unreadable, the write refused): the file is left as it was, and the characters are kept in memory
// for as long as the program runs and saved with the next count of the file that can be.
bool count_piece(const std::string& usage_file, std::string_view app_id, std::string_view piece,
                 const Translation& answer, std::int64_t sent_at_ms);

// What count_piece keeps in memory for `app_id` in `month`, not yet in the file.
std::uint64_t characters_kept(const std::string& usage_file, std::string_view app_id, UsageMonth month);

// The calendar's clock; tests pass one of their own.
using WallClock = std::function<std::int64_t()>;

// Where `with`'s count is kept: beside its account file, or beside the per-user one when that
// folder takes no new files (usage_file_kept); empty when there is nowhere to count.
std::string usage_file_in_use(const Configuration& with);

// `send`, counting each piece (count_piece) in the month `now` says it went in, on the sending
// thread, before the piece's answer is handed on, into `usage_file` (usage_file_in_use); `send`
// itself when there is no file to count in.
SendPiece counting_pieces(SendPiece send, std::string usage_file, Text app_id, WallClock now = wall_clock_ms);

// Where the month stands now for the account a translation goes out with, what count_piece keeps
// included (usage_this_month.cpp, which a test of the window replaces). Read without waiting for the lock.
struct MonthUsage {
    UsageMonth month;
    std::uint64_t characters = 0;
    bool reminder_off = false;  // the user asked for no reminder this month
};
MonthUsage usage_this_month(const Configuration& with);

// No more reminders this month for that account; what cannot be saved is asked again. Called on
// the window's thread: it waits only briefly for another copy's lock.
void turn_reminder_off(const Configuration& with, UsageMonth month);

#include "service/usage.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "failure/service_codes.h"
#include "service/pieces.h"
#include "usage/usage_file.h"

namespace {

// A count waits a little for another copy's lock, longer while that copy is visibly counting;
// past that the answer goes on and the count waits in memory for the next.
constexpr LockWait count_wait{250, 5000};

struct Kept {
    UsageMonth month;
    std::string app_id;
    std::uint64_t characters;
};

// Counts not yet in their file, for the whole process, per file, month and APP ID. A count takes
// all of its file's out before it writes and puts them back when it could not, so two threads
// counting into one file never write the same characters twice.
class KeptCounts {
public:
    // `count` and everything kept for `file`, the oldest month first.
    std::vector<Kept> take_with(const std::string& file, const Kept& count) {
        const std::lock_guard<std::mutex> hold(mutex_);
        std::vector<Kept> counts;
        const auto found = kept_.find(file);
        if (found != kept_.end())
            for (const auto& [key, characters] : found->second)
                counts.push_back({{std::get<0>(key), std::get<1>(key)}, std::get<2>(key), characters});
        counts.push_back(count);
        std::stable_sort(counts.begin(), counts.end(), [](const Kept& a, const Kept& b) {
            return std::tie(a.month.year, a.month.month) < std::tie(b.month.year, b.month.month);
        });
        if (found != kept_.end()) kept_.erase(found);  // only once nothing more can fail
        return counts;
    }

    void put_back(const std::string& file, const std::vector<Kept>& counts) {
        const std::lock_guard<std::mutex> hold(mutex_);
        auto& of_file = kept_[file];
        for (const Kept& c : counts) of_file[{c.month.year, c.month.month, c.app_id}] += c.characters;
    }

    std::uint64_t of(const std::string& file, std::string_view app_id, UsageMonth month) {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto found = kept_.find(file);
        if (found == kept_.end()) return 0;
        const auto count = found->second.find({month.year, month.month, std::string(app_id)});
        return count == found->second.end() ? 0 : count->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::map<std::tuple<int, int, std::string>, std::uint64_t>> kept_;
};

// Never destroyed: a worker may still be counting while the process ends.
KeptCounts& kept_counts() {
    static KeptCounts* const counts = new KeptCounts;
    return *counts;
}

}  // namespace

bool counted_by_service(const Translation& answer) {
    if (answer.ok) return true;
    const Failure& f = answer.failure;
    switch (f.kind) {
    case FailureKind::service:
        return service_code_rule(f.code).counted;
    // The service's reply came, cut short or damaged on the way: the text was taken.
    case FailureKind::dropped:
    case FailureKind::too_large:
    case FailureKind::incomplete:
    case FailureKind::no_translation: return true;
    // Never sent, or no answer came back (nothing, a redirect or an HTTP error from the way there);
    // the program closing gives up on an answer too.
    default: return false;
    }
}

std::uint64_t characters_to_send(const Text& source) {
    std::uint64_t characters = 0;
    for (const Piece& piece : cut_into_pieces(source))
        if (!is_blank(piece.text)) characters += character_count(piece.text);
    return characters;
}

bool count_piece(const std::string& usage_file, std::string_view app_id, std::string_view piece,
                 const Translation& answer, std::int64_t sent_at_ms) {
    if (!counted_by_service(answer)) return true;
    KeptCounts& kept = kept_counts();
    const std::vector<Kept> counts =
        kept.take_with(usage_file, {service_month(sent_at_ms), std::string(app_id), character_count(piece)});
    // Oldest first, so that each month's write keeps the next; of months the record no longer
    // keeps (kept in memory since), nothing.
    auto index = [](UsageMonth m) { return m.year * 12 + m.month; };
    const int newest = index(counts.back().month);
    const bool saved = change_usage_file(usage_file, [&](std::string_view record) {
        std::string changed(record);
        for (const Kept& c : counts)
            if (index(c.month) >= newest - 1) changed = record_with_characters(changed, c.month, c.app_id, c.characters);
        return changed;
    }, count_wait);
    if (!saved) kept.put_back(usage_file, counts);
    return saved;
}

std::uint64_t characters_kept(const std::string& usage_file, std::string_view app_id, UsageMonth month) {
    return kept_counts().of(usage_file, app_id, month);
}

std::string usage_file_in_use(const Configuration& with) {
    return usage_file_kept(with.usage_file, with.per_user_usage_file);
}

SendPiece counting_pieces(SendPiece send, std::string usage_file, Text app_id, WallClock now) {
    if (usage_file.empty()) return send;  // nowhere to count
    return [send = std::move(send), usage_file = std::move(usage_file), app_id = std::move(app_id),
            now = std::move(now)](const Text& piece) {
        const std::int64_t sent_at = now();
        Translation answer = send(piece);
        try {
            count_piece(usage_file, app_id.view(), piece.view(), answer, sent_at);
        } catch (const std::exception&) {
            // Memory short while counting: the answer in hand still goes on.
        }
        return answer;
    };
}

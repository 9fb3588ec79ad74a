// The month's count of what is sent: the month's turn at midnight in China, the record beside the
// account file, which answers the service counts (against a stand-in of its own in rate mode, on
// the test's own clock, as long_text_test does: nothing here waits), two copies of the program
// counting into one file at once, and a count that cannot reach the file now kept for the next.
// ctest starts the stand-in (standin_usage.*).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "usage/file_lock.h"
#include "usage/usage_record.h"
#include "usage/usage_file.h"
#include "service/pieces.h"
#include "service/signing.h"
#include "service/translate_pieces.h"
#include "service/usage.h"
#include "tests/child_process.h"
#include "tests/standin.h"

namespace {

namespace fs = std::filesystem;

// Instants in UTC, ms since 1970; China's midnight is 16:00 UTC the day before.
constexpr std::int64_t nov_30_15_59_59_utc = 1732982399000;  // 2024-11-30 23:59:59 in China
constexpr std::int64_t nov_30_16_00_utc = 1732982400000;     // 2024-12-01 00:00 in China
constexpr UsageMonth november{2024, 11}, december{2024, 12}, january{2025, 1};
constexpr const char* app_id = "52718364950127384";  // the stand-in's account

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// A folder of the test's own, gone afterwards.
class Folder {
public:
    explicit Folder(const std::string& name) : path_(fs::absolute(name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

TEST(UsageMonthTest, TheMonthTurnsAtMidnightInChina) {
    struct Case {
        const char* what;
        std::int64_t utc_ms;
        UsageMonth month;
    } cases[] = {
        {"the last millisecond of November in China", nov_30_16_00_utc - 1, november},
        {"midnight of the 1st in China, still November in UTC", nov_30_16_00_utc, december},
        {"the last millisecond of the year", 1735660799999, december},
        {"the new year", 1735660800000, january},
        {"the 29th of a leap February", 1709136000000, {2024, 2}},
        {"the 1st of March after it", 1709222400000, {2024, 3}},
        {"no 29th in 2100", 4107513600000, {2100, 3}},
        {"before 1970 in UTC, 1970 in China", -1, {1970, 1}},
        {"the last millisecond of 1969 in China", -28800001, {1969, 12}},
    };
    for (const Case& c : cases) EXPECT_EQ(service_month(c.utc_ms), c.month) << c.what;
}

TEST(UsageRecordTest, CountsAddUpPerAppIdAndMonthAndOnlyTheLastTwoMonthsAreKept) {
    std::string record = record_with_characters("", november, "111", 40);
    record = record_with_characters(record, november, "111", 2);
    record = record_with_characters(record, november, "222", 7);
    record = record_with_characters(record, december, "111", 5);
    EXPECT_EQ(characters_sent(record, november, "111"), 42u);
    EXPECT_EQ(characters_sent(record, november, "222"), 7u);
    EXPECT_EQ(characters_sent(record, december, "111"), 5u);
    EXPECT_EQ(characters_sent(record, december, "222"), 0u);
    EXPECT_EQ(characters_sent(record, january, "111"), 0u);
    EXPECT_EQ(record.substr(record.find("\r\n[")),
              "\r\n[2024-12]\r\n111 = 5\r\n[2024-11]\r\n111 = 42\r\n222 = 7\r\n");
    // A count in January drops November's.
    record = record_with_characters(record, january, "222", 1);
    EXPECT_EQ(characters_sent(record, november, "111"), 0u);
    EXPECT_EQ(characters_sent(record, december, "111"), 5u);
    EXPECT_EQ(characters_sent(record, january, "222"), 1u);
    // Never past what the record can hold.
    record = record_with_characters(record, january, "222", 999'999'999'999'999);
    EXPECT_EQ(characters_sent(record_with_characters(record, january, "222", 5), january, "222"), 999'999'999'999'999u);
}

// A record that is not wholly one the program writes says nothing, and the next count starts anew
// from it: a damaged count is never taken for a true one.
TEST(UsageRecordTest, ADamagedRecordStartsTheCountAnew) {
    const std::string good = "[2024-12]\r\n111 = 5\r\n";
    ASSERT_EQ(characters_sent(good, december, "111"), 5u);
    const std::string damaged[] = {
        std::string("\0\x89PNG\r\n\x1A\n", 8),
        "[2024-12]\r\n111 = 5\r\n1",           // cut short on its way to the disk
        "[2024-12]\r\n111 = 5x\r\n",
        "[2024-12]\r\n111 = 1234567890123456\r\n",  // more digits than any month
        "[2024-13]\r\n111 = 5\r\n",
        "[2024-12\r\n111 = 5\r\n",
        "111 = 5\r\n",                          // outside any month
        "[2024-12]\r\nabc = 5\r\n",
        "[reminder off]\r\n111 = december\r\n",
    };
    for (const std::string& record : damaged) {
        EXPECT_EQ(characters_sent(record, december, "111"), 0u) << record;
        EXPECT_EQ(characters_sent(record_with_characters(record, december, "111", 3), december, "111"), 3u) << record;
    }
    // What the program writes itself reads back, comments, blank lines and LF alone included.
    EXPECT_EQ(characters_sent("; note\n\n[2024-12]\n 111=5 \n", december, "111"), 5u);
}

// A record opened and saved in an editor still reads, and the next count adds to it.
TEST(UsageRecordTest, ARecordSavedByAnEditorKeepsItsCount) {
    struct Case {
        const char* what;
        std::string record;
        std::uint64_t counted;
    } cases[] = {
        {"as the program writes it", "[2024-12]\r\n111 = 70000\r\n", 70000},
        {"LF alone, comments, blank lines, spaces", "; note\n\n[2024-12]\n 111=70000 \n", 70000},
        {"a UTF-8 BOM (Notepad)", "\xEF\xBB\xBF[2024-12]\r\n111 = 70000\r\n", 70000},
        {"a BOM before a comment", "\xEF\xBB\xBF; note\r\n[2024-12]\r\n111 = 70000\r\n", 70000},
        {"a BOM anywhere else is damage", "[2024-12]\r\n\xEF\xBB\xBF" "111 = 70000\r\n", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characters_sent(c.record, december, "111"), c.counted) << c.what;
        const std::string counted_on = record_with_characters(c.record, december, "111", 5);
        EXPECT_EQ(characters_sent(counted_on, december, "111"), c.counted + 5) << c.what;
        EXPECT_EQ(counted_on.find("\xEF\xBB\xBF"), std::string::npos) << c.what;
    }
}

// A count of November written once another copy has begun December (a piece sent before midnight
// and answered after it, or a count kept while the file was busy) leaves December as it was.
TEST(UsageRecordTest, ACountWrittenLateKeepsTheMonthAlreadyBegun) {
    std::string record = record_with_characters("", december, "111", 100);
    record = record_with_reminder_off(record, december, "111");
    record = record_with_characters(record, november, "111", 5);
    EXPECT_EQ(characters_sent(record, november, "111"), 5u);
    EXPECT_EQ(characters_sent(record, december, "111"), 100u);
    EXPECT_TRUE(reminder_off(record, december, "111"));
    // Counted in January, November goes, as ever.
    record = record_with_characters(record, january, "111", 1);
    EXPECT_EQ(characters_sent(record, november, "111"), 0u);
    EXPECT_EQ(characters_sent(record, december, "111"), 100u);
}

TEST(UsageRecordTest, TheReminderIsOffForOneMonthAndOneAppId) {
    std::string record = record_with_characters("", december, "111", 50'001);
    record = record_with_reminder_off(record, december, "111");
    EXPECT_TRUE(reminder_off(record, december, "111"));
    EXPECT_FALSE(reminder_off(record, december, "222"));
    EXPECT_FALSE(reminder_off(record, january, "111"));
    record = record_with_characters(record, december, "111", 1);
    EXPECT_TRUE(reminder_off(record, december, "111"));
    EXPECT_EQ(characters_sent(record, december, "111"), 50'002u);
    // Written for January, December's is gone.
    record = record_with_characters(record, january, "111", 1);
    EXPECT_EQ(record.find("reminder"), std::string::npos) << record;
}

TEST(UsageCountedTest, EveryAnswerCountsButTheRefusalsAndNoAnswer) {
    auto service = [](int code) { return Translation{.failure = {.kind = FailureKind::service, .code = code}}; };
    auto kind = [](FailureKind k) { return Translation{.failure = {.kind = k}}; };
    struct Case {
        const char* what;
        Translation answer;
        bool counted;
    } cases[] = {
        {"translated", {.ok = true, .text = "你好"}, true},
        {"an error code not known here", service(12345), true},
        {"the reply cut short", kind(FailureKind::dropped), true},
        {"the reply over the cap", kind(FailureKind::too_large), true},
        {"the reply damaged", kind(FailureKind::incomplete), true},
        {"a reply without a translation", kind(FailureKind::no_translation), true},
        {"no connection", kind(FailureKind::cannot_connect), false},
        {"no answer in time", kind(FailureKind::timed_out), false},
        {"the program closing", kind(FailureKind::cancelled), false},
        {"a redirect from the network", kind(FailureKind::redirected), false},
        {"an HTTP error on the way", kind(FailureKind::http_status), false},
        {"the certificate", kind(FailureKind::certificate), false},
        {"the proxy", kind(FailureKind::proxy), false},
        {"the account set up here", kind(FailureKind::account), false},
    };
    for (const Case& c : cases) EXPECT_EQ(counted_by_service(c.answer), c.counted) << c.what;
    for (int code : {52001, 52002, 52003, 54000, 54001, 54003, 54004, 54005, 58000, 58001, 58002, 90107})
        EXPECT_FALSE(counted_by_service(service(code))) << code;
}

// Pieces sent through a stand-in in rate mode, each counted into a file of the test's own as it is
// answered. The stand-in and the count read the test's clock, which only waits move: the wall clock
// is `wall_start_` plus it.
class CountingTest : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream("standin_usage.port") >> port_;
        ASSERT_NE(port_, 0) << "run through ctest: it starts the stand-in";
    }

    // Translates `source` as the program does, counting into file_ with the wall clock at `wall_start`
    // now; `before_each` runs before each exchange.
    Translation translate(const Text& source, std::int64_t wall_start, const CancelToken& token = CancelToken{},
                          std::function<void()> before_each = {}) {
        const Account account{app_id, "Hq7ZrW2mTfo9YcNp_Lx3", {}, {}};
        clock_ms() += 1000;  // past the rate limit of the last request, which the stand-in remembers
        const std::int64_t wall_offset = wall_start - clock_ms();
        auto send = [&](const Text& piece) {
            if (before_each) before_each();
            const Text url = sign_request(account, "http://127.0.0.1/api/trans/vip/translate", piece, fresh_salt(), "zh").url;
            const Text on_clock = text_concat({redirected_to_stand_in(url, port_), "&clock=", std::to_string(clock_ms())});
            return translation_from_reply(http_request(on_clock, token, exchange_limits), piece);
        };
        return translate_in_pieces(source, counting_pieces(send, file_.string(), app_id, [&] { return wall_offset + clock_ms(); }),
                                   token, {}, {.pause = [&](std::uint32_t ms) {
                                       clock_ms() += ms;
                                       return !token.cancelled();
                                   }});
    }

    std::uint64_t counted(UsageMonth month) const { return characters_sent(read_file(file_), month, app_id); }

    // One clock for every test in the process: the stand-in keeps its last request across tests.
    static std::int64_t& clock_ms() {
        static std::int64_t ms = 0;
        return ms;
    }

    int port_ = 0;
    Folder folder_{"usage_counting"};
    const fs::path file_ = folder_ / "quorvane-usage.ini";
};

TEST_F(CountingTest, EachPieceIsCountedOnceWhenTheServiceCountedIt) {
    struct Case {
        std::string q;
        bool ok;
        FailureKind kind;
        int code;
        bool counted;
    } cases[] = {
        {"hello", true, {}, 0, true},
        // Refusals: nothing taken, whether tried again or not.
        {"fault:error=54003 hello", false, FailureKind::service, 54003, false},
        {"fault:error=54005 hello", false, FailureKind::service, 54005, false},
        {"fault:error=52001 hello", false, FailureKind::service, 52001, false},
        {"fault:error=52002 hello", false, FailureKind::service, 52002, false},
        {"fault:error=54004 hello", false, FailureKind::service, 54004, false},
        {"fault:error=54000 hello", false, FailureKind::service, 54000, false},
        {"fault:error=54001 hello", false, FailureKind::service, 54001, false},
        {"fault:error=52003 hello", false, FailureKind::service, 52003, false},
        {"fault:error=58000 hello", false, FailureKind::service, 58000, false},
        {"fault:error=58001 hello", false, FailureKind::service, 58001, false},
        {"fault:error=58002 hello", false, FailureKind::service, 58002, false},
        {"fault:error=90107 hello", false, FailureKind::service, 90107, false},
        {"fault:error=12345 hello", false, FailureKind::service, 12345, true},
        // The exchange: an answer cut short or empty was taken; one from the way there was not.
        {"fault:cut=40 hello", false, FailureKind::dropped, 0, true},
        {"fault:empty hello", false, FailureKind::incomplete, 0, true},
        {"fault:500 hello", false, FailureKind::http_status, 500, false},
        {"fault:redirect hello", false, FailureKind::redirected, 302, false},
    };
    for (const Case& c : cases) {
        fs::remove(file_);
        const Translation t = translate(Text(c.q), nov_30_16_00_utc);
        EXPECT_EQ(t.ok, c.ok) << c.q;
        if (!c.ok) {
            EXPECT_EQ(t.failure.kind, c.kind) << c.q;
            EXPECT_EQ(t.failure.code, c.code) << c.q;
        }
        EXPECT_EQ(counted(december), c.counted ? c.q.size() : 0u) << c.q;
    }
}

// Three lines of 902 characters (CR and LF one each) go as three pieces, the stand-in refusing the
// second and third for the rate at first: each is counted once, and a failed piece stops the count.
TEST_F(CountingTest, PiecesAreCountedAsTheyAreAnsweredUpToTheOneThatFailed) {
    const std::string line = std::string(900, 'a') + "\r\n", faulty = "fault:error=54004 " + std::string(882, 'b') + "\r\n";
    const Text three_lines(line + line + line);
    ASSERT_EQ(character_count(line), 902u);
    ASSERT_EQ(cut_into_pieces(three_lines).size(), 3u);
    const Translation whole = translate(three_lines, nov_30_16_00_utc);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(counted(december), 3 * 902u);

    fs::remove(file_);
    const Translation failed_second = translate(Text(line + faulty + line), nov_30_16_00_utc);
    EXPECT_EQ(failed_second.failure.code, 54004);
    EXPECT_EQ(failed_second.failure.piece, 2);
    EXPECT_EQ(counted(december), 902u);
}

// The window closing while a piece is on its way: that piece was not answered, and no more go.
TEST_F(CountingTest, ACancelCountsOnlyWhatWasAnsweredBefore) {
    const std::string line = std::string(900, 'a') + "\r\n";
    CancelToken token;
    int exchanges = 0;
    const Translation t = translate(Text(line + line + line), nov_30_16_00_utc, token, [&] {
        if (++exchanges == 2) token.cancel();
    });
    EXPECT_TRUE(t.cancelled());
    EXPECT_EQ(counted(december), 902u);
}

// A translation that starts at 23:59:59 on the 30th of November in China: the first piece goes
// then; the second meets the rate limit and goes again a second later, at midnight, in December,
// as does the third.
TEST_F(CountingTest, ATranslationAcrossMidnightCountsEachPieceInTheMonthItWent) {
    const std::string line = std::string(900, 'a') + "\r\n";
    const Translation t = translate(Text(line + line + line), nov_30_15_59_59_utc);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(counted(november), 902u);
    EXPECT_EQ(counted(december), 2 * 902u);
}

// A file that makes no sense starts the month anew; one that cannot be read or written is left as
// it is, its count kept for later; none stops a translation.
TEST(UsageFileTest, AFileThatCannotBeReadOrWrittenNeverStopsATranslation) {
    Folder folder("usage_file");
    const fs::path file = folder / "quorvane-usage.ini";
    auto send_ok = [](const Text&) { return Translation{.ok = true, .text = "你好"}; };
    auto translate_at_midnight = [&] {
        return translate_in_pieces("hello", counting_pieces(send_ok, file.string(), app_id, [] { return nov_30_16_00_utc; }),
                                   CancelToken{}, {});
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::uint64_t counted;  // what the file says afterwards
    } cases[] = {
        {"no file, nor its folder", [&] { fs::remove_all(file.parent_path()); }, 5},
        {"damaged", [&] { write_file(file, std::string("[2024-12]\r\n") + app_id + " = 4\xFF\r\n"); }, 5},
        {"too large to be a record", [&] { write_file(file, "[2024-12]\r\n" + std::string(100'000, ';')); }, 5},
        {"a folder in the lock file's place", [&] {
             fs::create_directories(file.string() + ".lock");
             write_file(file, std::string("[2024-12]\r\n") + app_id + " = 4\r\n");
         }, 9},
        {"a folder in the file's place", [&] { fs::create_directories(file); }, 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(file);
        fs::remove_all(file.string() + ".lock");
        c.prepare();
        const Translation t = translate_at_midnight();
        EXPECT_TRUE(t.ok) << c.what;
        EXPECT_EQ(characters_sent(read_usage_file(file.string()), december, app_id), c.counted) << c.what;
    }
}

// Another copy holding the lock (here the test itself, on the same thread) never holds up a count:
// the count is kept and goes in with the next one that gets the lock, each character once.
TEST(UsageFileTest, ACountThatMeetsAHeldLockGoesInWithTheNext) {
    Folder folder("usage_held");
    const fs::path file = folder / "quorvane-usage.ini";
    const std::string record = std::string("[2024-12]\r\n") + app_id + " = 70000\r\n";
    write_file(file, record);
    {
        const FileLock other(file.string() + ".lock", 0);
        ASSERT_EQ(other.state(), FileLock::State::held);
        EXPECT_FALSE(count_piece(file.string(), app_id, "hello", {.ok = true}, nov_30_15_59_59_utc));
        EXPECT_FALSE(count_piece(file.string(), app_id, "abc", {.ok = true}, nov_30_16_00_utc));
        EXPECT_EQ(read_file(file), record);
        EXPECT_EQ(characters_kept(file.string(), app_id, november), 5u);
        EXPECT_EQ(characters_kept(file.string(), app_id, december), 3u);
    }
    EXPECT_TRUE(count_piece(file.string(), app_id, "four", {.ok = true}, nov_30_16_00_utc));
    EXPECT_EQ(characters_kept(file.string(), app_id, november), 0u);
    EXPECT_EQ(characters_kept(file.string(), app_id, december), 0u);
    EXPECT_EQ(characters_sent(read_file(file), november, app_id), 5u);
    EXPECT_EQ(characters_sent(read_file(file), december, app_id), 70007u);
    EXPECT_TRUE(count_piece(file.string(), app_id, "x", {.ok = true}, nov_30_16_00_utc));
    EXPECT_EQ(characters_sent(read_file(file), november, app_id), 5u);
    EXPECT_EQ(characters_sent(read_file(file), december, app_id), 70008u);
}

// What the window reads while another copy holds the lock: the month with what counts keep, at once;
// the reminder turned off then is not saved, and so is asked again, until the lock is free.
TEST(UsageFileTest, TheWindowReadsTheMonthWhileTheLockIsHeld) {
    Folder folder("usage_window");
    const fs::path file = folder / "quorvane-usage.ini";
    const Configuration with{{app_id, "Hq7ZrW2mTfo9YcNp_Lx3", {}, {}}, {}, file.string()};
    const UsageMonth now = service_month(wall_clock_ms());
    ASSERT_TRUE(count_piece(file.string(), app_id, "saved", {.ok = true}, wall_clock_ms()));
    {
        const FileLock other(file.string() + ".lock", 0);
        ASSERT_EQ(other.state(), FileLock::State::held);
        EXPECT_FALSE(count_piece(file.string(), app_id, "kept", {.ok = true}, wall_clock_ms()));
        EXPECT_EQ(usage_this_month(with).characters, 9u);
        turn_reminder_off(with, now);
        EXPECT_FALSE(usage_this_month(with).reminder_off);
    }
    turn_reminder_off(with, now);
    EXPECT_TRUE(usage_this_month(with).reminder_off);
    EXPECT_EQ(characters_sent(read_file(file), now, app_id), 5u);
    EXPECT_EQ(usage_this_month(with).characters, 9u);
    EXPECT_TRUE(count_piece(file.string(), app_id, "ab", {.ok = true}, wall_clock_ms()));
    EXPECT_EQ(characters_sent(read_file(file), now, app_id), 11u);
    EXPECT_EQ(usage_this_month(with).characters, 11u);
}

// A record that is there but cannot be read (a folder in its place here) is left as it is: the count
// waits in memory and goes in once the record can be read again, onto what it holds then.
TEST(UsageFileTest, ARecordThatCannotBeReadIsLeftAndCountedOnLater) {
    Folder folder("usage_unreadable");
    const fs::path file = folder / "quorvane-usage.ini";
    write_file(file / "inside", "mine");
    EXPECT_FALSE(count_piece(file.string(), app_id, "hello", {.ok = true}, nov_30_16_00_utc));
    EXPECT_EQ(read_file(file / "inside"), "mine");
    EXPECT_EQ(characters_kept(file.string(), app_id, december), 5u);
    fs::remove_all(file);
    write_file(file, std::string("[2024-12]\r\n") + app_id + " = 70000\r\n");
    EXPECT_TRUE(count_piece(file.string(), app_id, "abc", {.ok = true}, nov_30_16_00_utc));
    EXPECT_EQ(characters_sent(read_file(file), december, app_id), 70008u);
    EXPECT_EQ(characters_kept(file.string(), app_id, december), 0u);
}

constexpr int counts_per_copy = 200;
constexpr const char* copy_filter = "UsageFileCopy.*";

// One of the two copies below: counts_per_copy pieces of 5 characters into the file it is given.
TEST(UsageFileCopy, CountsItsPieces) {
    const char* file = std::getenv("QUORVANE_USAGE_TEST_FILE");
    if (!file || GTEST_FLAG_GET(filter) != copy_filter) GTEST_SKIP() << "run by TwoCopiesCountingAtOnceLoseNothing";
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < counts_per_copy; ++i)
        ASSERT_TRUE(count_piece(file, app_id, "hello", {.ok = true}, nov_30_16_00_utc));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d counts in %.0f ms: %.2f ms a count, with another copy counting\n", counts_per_copy, ms,
                ms / counts_per_copy);
}

TEST(UsageFileTest, TwoCopiesCountingAtOnceLoseNothing) {
    Folder folder("usage_copies");
    const std::string file = (folder / "quorvane-usage.ini").string();
    const std::string filter = std::string("--gtest_filter=") + copy_filter;
    const std::intptr_t copies[] = {start_copy(filter, "QUORVANE_USAGE_TEST_FILE", file),
                                    start_copy(filter, "QUORVANE_USAGE_TEST_FILE", file)};
    for (const std::intptr_t copy : copies) EXPECT_EQ(wait_for_copy(copy), 0);
    EXPECT_EQ(characters_sent(read_usage_file(file), december, app_id), 2u * counts_per_copy * 5);
}

}  // namespace

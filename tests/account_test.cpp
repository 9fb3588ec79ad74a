// Where the account comes from, on this build's own platform: the environment, the account files
// (beside the program on Windows, per user on both), the built-in default. Each account that is
// used signs a translation that the stand-in service accepts; each fault is named for the user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "account/account.h"
#include "account/account_file.h"
#include "text/ini.h"
#include "usage/usage_record.h"
#include "usage/usage_file.h"
#include "advice/failure_text.h"
#include "service/signing.h"
#include "service/translate.h"
#include "service/usage.h"
#include "system/clock.h"
#include "tests/standin.h"

namespace {

namespace fs = std::filesystem;

// putenv keeps the string it is given on some systems: one kept string per name.
void set_environment(const std::string& name, const std::string& value) {
    // The map is node-based, so adding another name never moves a string already handed to putenv.
    // Each name keeps one string for the whole run; reassigning it may move its buffer, but putenv
    // is then called again with the new pointer, so the environment never points at freed text.
    static std::map<std::string, std::string> kept;
    std::string& entry = kept[name];
    entry = name + "=" + value;
    // An empty value leaves "NAME=" set rather than removing the variable. The cases below count
    // an empty value as unset, so read_configuration is expected to do the same.
    putenv(entry.data());
}

// Parent folders are made first, so a file can be written into a per-user folder that SetUp or a
// test has just removed. Binary mode keeps "\r\n" and a BOM byte for byte on every platform.
void write_file(const std::string& path, std::string_view contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// The path is taken as UTF-8 on every build. A missing file fails to open and yields an empty
// string rather than an error.
std::string read_file(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_log() {
    std::ifstream in("standin.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The appid expected when no source gives both an appid and a key.
constexpr const char* builtin_id = "52718364950127384";
// A minimal valid account with no spaces and LF endings, the base most cases add to.
constexpr const char* good_ini = "[account]\nappid=20240001\nkey=Second_Key_2\n";

// Every test starts with an empty root_, both platforms' per-user folders pointed into it, the two
// account variables emptied and each account file removed. The file beside the program lies
// outside root_, so it is removed by path in SetUp and TearDown.
class AccountTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(stand_in().port, 0) << "run through ctest: it starts the stand-in service";
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Both builds' per-user folders point into the test's own folder.
        set_environment("XDG_CONFIG_HOME", (root_ / "xdg").string());
        set_environment("APPDATA", (root_ / "appdata").string());
        set_environment("QUORVANE_APP_ID", "");
        set_environment("QUORVANE_SECRET_KEY", "");
        // The list is kept so that TearDown removes the same paths even after a test changes the
        // environment.
        files_ = account_files();
        ASSERT_FALSE(files_.empty());
        // fs::remove on a path that does not exist returns false rather than throwing.
        for (const AccountFile& f : files_) fs::remove(f.path);
    }
    void TearDown() override {
        for (const AccountFile& f : files_) fs::remove(f.path);
        fs::remove_all(root_);
    }

    // The first file tried (beside the program on Windows) and the per-user one.
    const AccountFile& first() const { return files_.front(); }
    // On a build with a single account file, first() and per_user() are the same entry.
    const AccountFile& per_user() const { return files_.back(); }

    // Translates `q` through the stand-in with the account now in force; the appid of the request
    // the stand-in logged for it, or why it failed.
    std::string appid_accepted_for(const std::string& q) {
        // The configuration is read afresh on each call, so the environment or files a case has
        // just set are in force.
        const Configuration with = read_configuration();
        const Text url = sign_request(with.account, with.settings.service_url, Text(q), fresh_salt(), "zh").url;
        const Translation t = translation_from_reply(http_get(redirected_to_stand_in(url)), q);
        // The failure text is built with the account's origin, so a caller can check that it names
        // where the account came from.
        if (!t.ok) return "failed: " + failure_text(t.failure, with.account.origin).str();
        const std::string log = read_log();
        std::string encoded;  // as the request carries it: every byte %XX
        // Each byte becomes %XX, high nibble then low; for example "hi" becomes "%68%69" and a
        // space becomes "%20".
        for (unsigned char c : q) encoded += "%" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        // The "&q=" before and "&" after match the whole parameter. rfind takes the last logged
        // request with this text, and each caller passes a text of its own.
        const std::size_t at = log.rfind("&q=" + encoded + "&");
        // This searches back from the q parameter to the start of its query; 13 is the length of
        // "query: appid=". The substr that follows relies on the logged query putting q right
        // after appid.
        const std::size_t query = log.rfind("query: appid=", at);
        // If at is npos, the rfind above searches the whole log and may still find a match, so
        // both results are checked.
        if (at == std::string::npos || query == std::string::npos) return "not in the stand-in's log";
        return log.substr(query + 13, at - query - 13);
    }

    // root_ lies under the current folder and is removed and made again for each test.
    const fs::path root_ = fs::current_path() / "account_test.tmp";
    std::vector<AccountFile> files_;
};

TEST_F(AccountTest, PerUserFileLiesInTheUsersConfigurationFolder) {
    const std::string linux_path = (root_ / "xdg" / "quorvane" / "quorvane.ini").string();
    const std::string windows_path = (root_ / "appdata").string() + "\\Quorvane\\quorvane.ini";
    // Which form applies depends on the build: XDG_CONFIG_HOME with "quorvane" on Linux, APPDATA
    // with "Quorvane" on Windows.
    EXPECT_TRUE(per_user().path == linux_path || per_user().path == windows_path) << per_user().path;
    EXPECT_EQ(per_user().shown, Text(per_user().path));
}

// The cases run from the highest-priority source down. A half-set environment and a file with a
// wrong key must give way without a fault.
TEST_F(AccountTest, TheFirstSourceThatGivesBothValuesIsUsedAndAccepted) {
    struct Case {
        const char* name;
        std::string environment_id, environment_key;  // empty: unset
        std::string per_user_file, first_file;        // empty: absent
        const char* want;
    } cases[] = {
        {"nothing set up", "", "", "", "", builtin_id},
        {"environment", "20240001", "Second_Key_2", "", "", "20240001"},
        {"half an environment is passed over", "20240001", "", "", "", builtin_id},
        {"per-user file", "", "", good_ini, "", "20240001"},
        {"environment before the file", "20240001", "Second_Key_2", "[account]\nappid=1\nkey=k\n", "", "20240001"},
        {"first file before the per-user one", "", "", "[account]\nappid=1\nkey=wrong\n", good_ini, "20240001"},
        {"Notepad's BOM and CR LF, spaces, comments, other sections, quotes", "", "",
         "\xEF\xBB\xBF; my account\r\n[other]\r\nappid=1\r\n\r\n# from the console\r\n[ Account ]\r\n"
         "  AppID =  20240001  \r\nkey\t=\t\"Second_Key_2\"\r\nkey=later_ones_do_not_count\r\n",
         "", "20240001"},
    };
    // n makes each query text unique ("account1 hello", "account2 hello", ...), so the log lookup
    // finds this case's request and not one from an earlier case.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_environment("QUORVANE_APP_ID", c.environment_id);
        set_environment("QUORVANE_SECRET_KEY", c.environment_key);
        // All account files are removed before each case, so one case's file never reaches the
        // next.
        for (const AccountFile& f : files_) fs::remove(f.path);
        if (!c.per_user_file.empty()) write_file(per_user().path, c.per_user_file);
        if (!c.first_file.empty()) write_file(first().path, c.first_file);
        EXPECT_EQ(read_configuration().account.fault, Text());
        EXPECT_EQ(appid_accepted_for("account" + std::to_string(++n) + " hello"), c.want);
    }
}

// The fault text must never contain "Second": every key in the cases starts with it, so any echo
// of the key would show.
TEST_F(AccountTest, ABadAccountFailsTheTranslationNamingTheFaultNeverTheKey) {
    const std::string file = per_user().path;
    struct Case {
        std::string environment_id, environment_key, contents;
        std::string fault;
    } cases[] = {
        {"", "", "", file + " 中缺少 appid"},
        {"", "", "[account]\r\nappid = \r\nkey = Second_Key_2\r\n", file + " 中缺少 appid"},
        {"", "", "appid=20240001\nkey=Second_Key_2\n", file + " 中缺少 appid"},  // no [account]
        {"", "", "[account]\nappid=20240001\n", file + " 中缺少 key"},
        {"", "", "[account]\nappid=2024 0001\nkey=Second_Key_2\n", file + " 中的 appid 应为数字"},
        {"", "", "[account]\nappid=20240001 ; mine\nkey=Second_Key_2\n", file + " 中的 appid 应为数字"},
        {"", "", "[account]\nappid=20240001\nkey=Second-Key\n", file + " 中的 key 应为 1 到 64 个字母、数字或下划线"},
        {"", "", "[account]\nappid=20240001\nkey=" + std::string(65, 'k') + "\n",
         file + " 中的 key 应为 1 到 64 个字母、数字或下划线"},
        {"", "", "[account]\nappid=20240001\nkey=\xC3\xDC\xD4\xBF\n",
         file + " 中的 key 应为 1 到 64 个字母、数字或下划线"},
        {"x20240001", "Second_Key_2", good_ini, "环境变量 QUORVANE_APP_ID 应为数字"},
        {"20240001", "Second Key", good_ini, "环境变量 QUORVANE_SECRET_KEY 应为 1 到 64 个字母、数字或下划线"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        set_environment("QUORVANE_APP_ID", c.environment_id);
        set_environment("QUORVANE_SECRET_KEY", c.environment_key);
        // Empty contents still write a file; the first case thus reads as a missing appid, not as
        // an absent file.
        write_file(file, c.contents);
        Translation t = translate_text("hello", read_configuration(), CancelToken{}, {});
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.failure.kind, FailureKind::account);
        EXPECT_EQ(t.failure.detail, Text(c.fault));
        // failure_text is called without an origin here, unlike in appid_accepted_for.
        EXPECT_EQ(failure_text(t.failure).view().find("Second"), std::string_view::npos);
    }
}

// Neither unreadable file falls through to the built-in account: each gives a read fault naming
// the path.
TEST_F(AccountTest, AFileThatCannotBeReadIsNamedAndNotPassedOver) {
    // A folder where the file belongs, and a file far too big for an account.
    fs::create_directories(per_user().path);
    EXPECT_EQ(read_configuration().account.fault, Text("无法读取 " + per_user().path));
    fs::remove(per_user().path);
    // The account part is valid, so the fault can only come from the file's size.
    write_file(per_user().path, "[account]\nappid=20240001\nkey=Second_Key_2\n" + std::string(100000, ';'));
    EXPECT_EQ(read_configuration().account.fault, Text("无法读取 " + per_user().path));
}

TEST_F(AccountTest, TheAccountCarriesWhereItCameFrom) {
    struct Case {
        std::string environment_id, per_user_file;
        AccountOrigin::Kind kind;
        std::string where;
    } cases[] = {
        {"", "", AccountOrigin::Kind::builtin, ""},
        {"", "[account]\nappid=99999999\nkey=unknown\n", AccountOrigin::Kind::file, per_user().path},
        {"99999999", "", AccountOrigin::Kind::environment, ""},
    };
    for (const auto& c : cases) {
        set_environment("QUORVANE_APP_ID", c.environment_id);
        // A key is set only alongside an appid, so the environment case gives both values and the
        // others give neither.
        set_environment("QUORVANE_SECRET_KEY", c.environment_id.empty() ? "" : "unknown");
        fs::remove(per_user().path);
        if (!c.per_user_file.empty()) write_file(per_user().path, c.per_user_file);
        const Account account = read_configuration().account;
        EXPECT_EQ(account.origin.kind, c.kind) << c.per_user_file;
        EXPECT_EQ(account.origin.where, Text(c.where));
    }
    // And a request signed with an account the service does not know is answered so, the next step
    // naming where that account came from.
    const std::string refused = appid_accepted_for("unknown account");
    // rfind with position 0 returning 0 is a starts-with check.
    EXPECT_EQ(refused.rfind("failed: APP ID 无效，或这个 APP ID 尚未开通通用文本翻译（错误码 52003）。", 0), 0u) << refused;
    EXPECT_NE(refused.find("QUORVANE_APP_ID"), std::string::npos) << refused;
}

// The dialog's file: the one read first, else the per-user one, made with its folder; the other
// lines of an existing file kept, Notepad's BOM and CR LF too.
TEST_F(AccountTest, SavingWritesTheFileReadFirstAndKeepsItsOtherLines) {
    set_environment("QUORVANE_APP_ID", "");
    set_environment("QUORVANE_SECRET_KEY", "");
    // With the per-user folder removed, the save must make the folder and the file.
    fs::remove_all(fs::path(per_user().path).parent_path());
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text());
    // A new file is written with CR LF endings and " = " around each value.
    EXPECT_EQ(read_file(per_user().path), "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n");
    EXPECT_EQ(read_configuration().account.origin.kind, AccountOrigin::Kind::file);
    EXPECT_EQ(appid_accepted_for("saved account"), "20240001");

    // This file has a BOM, the key before the appid, a repeated appid and no final newline. On a
    // build where first() is the per-user file, this replaces the file just saved.
    write_file(first().path, "\xEF\xBB\xBF; mine\r\n[account]\r\nkey = old\r\nappid=1\r\nappid=2\r\n[other]\r\nx=1");
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text());
    // The key keeps its place, the first appid is replaced and the second removed, and the last
    // line gains CR LF.
    EXPECT_EQ(read_file(first().path),
              "\xEF\xBB\xBF; mine\r\n[account]\r\nkey = Second_Key_2\r\nappid = 20240001\r\n[other]\r\nx=1\r\n");

    // Values the reader would refuse are never written.
    EXPECT_EQ(save_account("2024 0001", "k"), Text("APP ID 应为数字"));
    // Each refused value returns its message instead of an empty Text.
    EXPECT_EQ(save_account("1", ""), Text("请填写密钥"));
    EXPECT_EQ(save_account("1", "a-b"), Text("密钥应为 1 到 64 个字母、数字或下划线"));
}

// The path passed to configuration_from_ini appears only in the fault texts.
TEST(AccountIniTest, TheServiceSectionGivesTheUrlAndABadOneIsAFaultNamingTheFile) {
    const std::string plain = "http://api.fanyi.baidu.com/api/trans/vip/translate";
    const std::string_view generic = "应为以 http:// 或 https:// 开头、带主机名的网址";
    // fault holds only how the message ends; the loop prefixes the file, the section and the key.
    struct Case {
        std::string ini, url;
        std::string_view fault;  // how the fault ends; empty for none
    } cases[] = {
        {good_ini, std::string(default_service_url), ""},
        {std::string(good_ini) + "[service]\nurl = " + plain + "\n", plain, ""},
        {"[Service]\r\nURL=\"" + plain + "\"\r\n[account]\r\nappid=20240001\r\nkey=Second_Key_2\r\n", plain, ""},
        {std::string(good_ini) + "url = " + plain + "\n", std::string(default_service_url), ""},  // not [service]
        {std::string(good_ini) + "[service]\nurl = ftp://h/p\n", std::string(default_service_url), generic},
        {std::string(good_ini) + "[service]\nurl = fanyi-api.baidu.com\n", std::string(default_service_url), generic},
        {std::string(good_ini) + "[service]\nurl = http://[::1]:8080/api\n", std::string(default_service_url),
         "不能用 IPv6 地址，应写主机名"},
        {std::string(good_ini) + "[service]\nurl = https://翻译.中国/api\n", std::string(default_service_url),
         "只能用 ASCII 字符（中文域名请写成 xn-- 开头的形式）"},
    };
    for (const auto& c : cases) {
        const Configuration with = configuration_from_ini(c.ini, "C:\\q\\quorvane.ini");
        const Settings& account = with.settings;
        EXPECT_EQ(with.account.fault, Text()) << c.ini;
        EXPECT_EQ(account.service_url, Text(c.url)) << c.ini;
        // Emptiness is checked first, and the full text only for cases that expect a fault.
        EXPECT_EQ(account.service_fault.empty(), c.fault.empty()) << c.ini;
        if (!c.fault.empty()) {
            EXPECT_EQ(account.service_fault, text_concat({"C:\\q\\quorvane.ini 中 [service] 的 url ", c.fault}));
        }
    }
}

TEST_F(AccountTest, ABadServiceUrlFailsTheTranslationBeforeAnythingIsSent) {
    // The file says where the service is even when the account comes from the environment.
    set_environment("QUORVANE_APP_ID", "20240001");
    set_environment("QUORVANE_SECRET_KEY", "Second_Key_2");
    // The file holds only [service], so the account still comes from the environment.
    write_file(per_user().path, "[service]\nurl = file:///etc/passwd\n");
    const Translation t = translate_text("hello", read_configuration(), CancelToken{}, {});
    // The URL fault is reported even though the account is valid.
    EXPECT_EQ(t.failure.kind, FailureKind::service_url);
    // The detail begins with the file as shown to the user.
    EXPECT_EQ(t.failure.detail.view().find(per_user().shown.view()), 0u) << t.failure.detail.view();
}

TEST(AccountIniTest, TheTranslationSectionGivesTheLanguageAndAnUnknownOneIsAFault) {
    struct Case {
        std::string ini;
        std::string_view target;
        bool fault;
    } cases[] = {
        {good_ini, "auto", false},
        {std::string(good_ini) + "[translation]\nto = jp\n", "jp", false},
        {"[Translation]\r\nTO=\"kor\"\r\n" + std::string(good_ini), "kor", false},
        {std::string(good_ini) + "to = jp\n", "auto", false},  // not [translation]
        {std::string(good_ini) + "[translation]\nto = auto\n", "auto", false},
        {std::string(good_ini) + "[translation]\nto = ja\n", "auto", true},
    };
    for (const auto& c : cases) {
        const Configuration with = configuration_from_ini(c.ini, "C:\\q\\quorvane.ini");
        const Settings& account = with.settings;
        EXPECT_EQ(with.account.fault, Text()) << c.ini;
        EXPECT_EQ(account.target, Text(c.target)) << c.ini;
        EXPECT_EQ(account.target_fault.empty(), !c.fault) << c.ini;
        if (c.fault) {
            EXPECT_TRUE(account.target_fault.view().starts_with("C:\\q\\quorvane.ini 中 [translation] 一节的 to"));
        }
    }
    // An existing key is replaced in place and the file's LF endings are kept; an empty input gets
    // a new section with CR LF.
    EXPECT_EQ(ini_with_values("[account]\nappid=1\n[translation]\nto = en\n", "translation", {{"to", "jp"}}),
              "[account]\nappid=1\n[translation]\nto = jp\n");
    EXPECT_EQ(ini_with_values("", "translation", {{"to", "jp"}}), "[translation]\r\nto = jp\r\n");
}

// The language chosen before any account was set: the file holds only [translation], which is no
// account fault; the account is looked for as if the file were not there, and saving adds it.
TEST_F(AccountTest, AFileWithOnlyTheLanguageIsNoAccountFault) {
    set_environment("QUORVANE_APP_ID", "");
    set_environment("QUORVANE_SECRET_KEY", "");
    fs::remove_all(fs::path(per_user().path).parent_path());
    EXPECT_EQ(save_target("jp"), Text());
    EXPECT_EQ(read_file(per_user().path), "[translation]\r\nto = jp\r\n");
    Configuration with = read_configuration();
    EXPECT_EQ(with.account.fault, Text());
    // When the built-in account has no appid, the origin is none instead of builtin.
    EXPECT_EQ(with.account.origin.kind, builtin_account().app_id.empty() ? AccountOrigin::Kind::none : AccountOrigin::Kind::builtin);
    EXPECT_EQ(with.settings.target, Text("jp"));
    // Surrounding spaces and tabs are trimmed, so " 20240001\t" is saved as "20240001".
    EXPECT_EQ(save_account(" 20240001\t", "Second_Key_2 "), Text());  // what a paste brings along goes
    // The account section is appended after the existing [translation] section, in the file's CR
    // LF.
    EXPECT_EQ(read_file(per_user().path), "[translation]\r\nto = jp\r\n[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n");
    with = read_configuration();
    EXPECT_EQ(with.account.origin.kind, AccountOrigin::Kind::file);
    EXPECT_EQ(with.settings.target, Text("jp"));
    EXPECT_EQ(save_target("xx"), Text("不是可选的译文语言"));
}

// What is sent is counted in a file beside the account file in use, whatever the account's origin,
// beside the per-user one when there is none; translate_text counts there.
TEST_F(AccountTest, WhatIsSentIsCountedBesideTheAccountFileInUse) {
    fs::remove_all(fs::path(per_user().path).parent_path());
    // With no account file present, the record goes beside the per-user file.
    EXPECT_EQ(read_configuration().usage_file, usage_file_beside(per_user().path));
    // A look at the count makes nothing: only counting does.
    EXPECT_EQ(usage_this_month(read_configuration()).characters, 0u);
    EXPECT_FALSE(fs::exists(fs::path(per_user().path).parent_path()));
    // Derived by swapping the 12-character name: ".../quorvane/quorvane.ini" becomes
    // ".../quorvane/quorvane-usage.ini".
    EXPECT_EQ(usage_file_beside(per_user().path),
              per_user().path.substr(0, per_user().path.size() - std::string("quorvane.ini").size()) + "quorvane-usage.ini");

    // An account from the environment, the service (the stand-in) from the per-user file.
    set_environment("QUORVANE_APP_ID", "20240001");
    set_environment("QUORVANE_SECRET_KEY", "Second_Key_2");
    write_file(per_user().path,
               "[service]\nurl = http://127.0.0.1:" + std::to_string(stand_in().port) + "/api/trans/vip/translate\n");
    const Configuration with = read_configuration();
    EXPECT_EQ(with.usage_file, usage_file_beside(per_user().path));
    const Translation t = translate_text("thank you", with, CancelToken{}, {});
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    const std::string record = read_file(with.usage_file);
    // "thank you" is 9 characters, so 9 is counted for this month under the environment's appid.
    EXPECT_EQ(characters_sent(record, service_month(wall_clock_ms()), "20240001"), 9u) << record;

    // The file read first, when there is one (on Windows beside the program).
    write_file(first().path, good_ini);
    // Once the first file exists, the record moves beside it; where first() is the per-user file,
    // the two sides are equal anyway.
    EXPECT_EQ(read_configuration().usage_file, usage_file_beside(first().path));
    // Only the usage file is removed here; TearDown removes the account file.
    fs::remove(usage_file_beside(first().path));
}

// Key and value match without regard to case, so "Premium" gives premium; an unknown tier falls
// back to standard without a fault.
TEST(AccountIniTest, TheAccountSectionGivesTheTier) {
    struct Case {
        std::string ini;
        Tier tier;
    } cases[] = {
        {good_ini, Tier::standard},
        {std::string(good_ini) + "tier = advanced\n", Tier::advanced},
        {"[Account]\r\nTier=\"Premium\"\r\nappid=20240001\r\nkey=Second_Key_2\r\n", Tier::premium},
        {std::string(good_ini) + "tier = gold\n", Tier::standard},  // unknown: the default
        {std::string(good_ini) + "[translation]\ntier = premium\n", Tier::standard},  // not [account]
    };
    for (const auto& c : cases) {
        // A bare file name, since no case here expects a fault that would show it.
        const Configuration with = configuration_from_ini(c.ini, "quorvane.ini");
        EXPECT_EQ(with.account.fault, Text()) << c.ini;
        EXPECT_EQ(with.settings.tier, c.tier) << c.ini;
    }
}

TEST(AccountIniTest, TheTranslationSectionGivesTheSourceAndAnUnknownOneIsAFaultNamingFrom) {
    struct Case {
        std::string ini;
        std::string_view source;
        bool fault;
    } cases[] = {
        {good_ini, "auto", false},
        {std::string(good_ini) + "[translation]\nfrom = jp\nto = zh\n", "jp", false},
        {"[Translation]\r\nFROM=\"wyw\"\r\n" + std::string(good_ini), "wyw", false},
        {std::string(good_ini) + "[translation]\nfrom = ja\n", "auto", true},
    };
    for (const auto& c : cases) {
        const Settings settings = configuration_from_ini(c.ini, "C:\\q\\quorvane.ini").settings;
        EXPECT_EQ(settings.source, Text(c.source)) << c.ini;
        // A bad from must not be reported as a target fault.
        EXPECT_EQ(settings.target_fault, Text()) << c.ini;
        EXPECT_EQ(settings.source_fault.empty(), !c.fault) << c.ini;
        if (c.fault) {
            EXPECT_EQ(settings.source_fault, Text("C:\\q\\quorvane.ini 中 [translation] 一节的 from 写的是“ja”，不是可选的原文语言"));
        }
    }
}

// Only true or false, in any case, is read; anything else keeps the default without a fault.
TEST(AccountIniTest, TheTranslationSectionSaysWhetherLinesAreJoined) {
    struct Case {
        std::string ini;
        bool join;
    } cases[] = {
        {good_ini, true},
        {std::string(good_ini) + "[translation]\njoin_lines = false\n", false},
        {"[Translation]\r\nJOIN_LINES=\"False\"\r\n" + std::string(good_ini), false},
        {std::string(good_ini) + "[translation]\njoin_lines = true\n", true},
        {std::string(good_ini) + "[translation]\njoin_lines = no\n", true},  // unknown: the default, no fault
        {std::string(good_ini) + "join_lines = false\n", true},                // not [translation]
    };
    for (const auto& c : cases) {
        const Configuration with = configuration_from_ini(c.ini, "quorvane.ini");
        EXPECT_EQ(with.account.fault, Text()) << c.ini;
        EXPECT_EQ(with.settings.target_fault, Text()) << c.ini;
        EXPECT_EQ(with.settings.join_lines, c.join) << c.ini;
    }
}

TEST_F(AccountTest, JoiningLinesIsSavedBesideTheLanguages) {
    fs::remove_all(fs::path(per_user().path).parent_path());
    EXPECT_EQ(save_source("en"), Text());
    // The refused source leaves the file unchanged, as the en in the expected file shows.
    EXPECT_EQ(save_source("xx"), Text("不是可选的原文语言"));
    EXPECT_EQ(save_target("jp"), Text());
    EXPECT_EQ(save_join_lines(false), Text());
    // Each save adds its key to the same [translation] section, in the order of the calls.
    EXPECT_EQ(read_file(per_user().path), "[translation]\r\nfrom = en\r\nto = jp\r\njoin_lines = false\r\n");
    EXPECT_FALSE(read_configuration().settings.join_lines);
    EXPECT_EQ(read_configuration().settings.source, Text("en"));
    EXPECT_EQ(save_join_lines(true), Text());
    EXPECT_TRUE(read_configuration().settings.join_lines);
}

TEST(AccountIniTest, TheAccountSectionSaysWhetherTheGlossaryIsUsed) {
    struct Case {
        std::string ini;
        bool glossary;
    } cases[] = {
        {good_ini, false},
        {std::string(good_ini) + "glossary = true\n", true},
        {"[ACCOUNT]\r\nGlossary=\"TRUE\"\r\nappid=20240001\r\nkey=Second_Key_2\r\n", true},
        {std::string(good_ini) + "glossary = yes\n", false},                  // unknown: the default
        {std::string(good_ini) + "[translation]\nglossary = true\n", false},  // not [account]
    };
    for (const auto& c : cases) {
        const Configuration with = configuration_from_ini(c.ini, "quorvane.ini");
        EXPECT_EQ(with.account.fault, Text()) << c.ini;
        EXPECT_EQ(with.settings.glossary, c.glossary) << c.ini;
    }
}

TEST_F(AccountTest, TheTierIsSavedBesideTheAccount) {
    fs::remove_all(fs::path(per_user().path).parent_path());
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text());
    EXPECT_EQ(save_tier(Tier::premium), Text());
    // The tier line is appended after the key within [account].
    EXPECT_EQ(read_file(per_user().path), "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\ntier = premium\r\n");
    EXPECT_EQ(save_tier(Tier::standard), Text());
    EXPECT_EQ(read_configuration().settings.tier, Tier::standard);
    EXPECT_EQ(save_glossary(true), Text());
    EXPECT_TRUE(read_configuration().settings.glossary);
    // Saving the tier and glossary leaves the account readable without a fault.
    EXPECT_EQ(read_configuration().account.fault, Text());
}

// Cases: an empty input gets CR LF, otherwise the input's LF is kept; a section name matched
// without regard to case keeps its spelling; comments stay; a missing key is appended at the end
// of its section, before the next one.
TEST(AccountIniTest, TheAccountSectionGetsTheValues) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", "[account]\r\nappid = 7\r\nkey = k\r\n"},
        {"[x]\na=1\n", "[x]\na=1\n[account]\nappid = 7\nkey = k\n"},
        {"[Account]\nappid=1\n# note\n", "[Account]\nappid = 7\n# note\nkey = k\n"},
        {"[account]\nkey=1\n[x]\n", "[account]\nkey = k\nappid = 7\n[x]\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ini_with_values(c.in, "account", {{"appid", "7"}, {"key", "k"}}), c.out) << c.in;
}

}  // namespace

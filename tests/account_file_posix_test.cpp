// The account file on Linux as other programs and users may leave it: a FIFO in its place, a
// temporary file left over from an earlier save, a symbolic link from a dotfiles folder, two
// programs saving at the same moment, a drive without modes; and the month's record beside it: what
// may stand at its lock's path, a record that cannot be read for a moment, and a folder that takes
// no new files.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "account/account.h"
#include "account/account_file.h"
#include "service/usage.h"
#include "usage/usage_file.h"

// A FAT drive refuses fchmod: this program's own fchmod, found before the C library's, does so
// when told to.
static int refused_fchmod = 0;  // the errno it fails with; 0: the real one
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    if (refused_fchmod != 0) {
        errno = refused_fchmod;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& contents, mode_t mode) {
    std::ofstream(path, std::ios::binary) << contents;
    chmod(path.c_str(), mode);
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class AccountFilePosixTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(folder_);
        setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
        unsetenv("QUORVANE_APP_ID");
        unsetenv("QUORVANE_SECRET_KEY");
    }
    void TearDown() override { fs::remove_all(root_); }

    // What the folder holds besides the file itself: nothing, once a save is done.
    std::vector<std::string> strays(const fs::path& folder) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "quorvane.ini") found.push_back(entry.path().filename());
        return found;
    }

    const fs::path root_ = fs::current_path() / "account_file_posix_test.tmp";
    const fs::path folder_ = root_ / "xdg" / "quorvane";
    const fs::path ini_ = folder_ / "quorvane.ini";
};

// Opened without waiting for a writer that never comes, and named in the fault; a save leaves it be.
TEST_F(AccountFilePosixTest, AFifoInTheFilesPlaceIsAFaultNamingTheFile) {
    ASSERT_EQ(mkfifo(ini_.c_str(), 0600), 0);
    const Text fault("无法读取 " + ini_.string());
    EXPECT_EQ(read_configuration().account.fault, fault);
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), fault);
    EXPECT_TRUE(fs::is_fifo(ini_));
}

// Nothing can be written where a file stands in the folder's place, root or not: the fault names the
// file and says what to look at.
TEST_F(AccountFilePosixTest, AFileThatCannotBeWrittenIsNamedWithWhatToDo) {
    fs::remove_all(folder_);
    write_file(folder_, "", 0600);
    EXPECT_EQ(save_account("20240001", "Second_Key_2"),
              Text("无法写入 " + ini_.string() + "。这个文件或它所在的文件夹可能不允许您写入：请检查它们的权限后再试"));
}

// The saved file is the user's alone, whatever mode the file it replaces or a temporary file left
// over from an earlier save had.
TEST_F(AccountFilePosixTest, TheSavedFileIsTheUsersAloneWhateverWasThereBefore) {
    const mode_t old_umask = umask(0);
    write_file(ini_, "[account]\nappid = 1\nkey = old\n", 0644);
    write_file(folder_ / "quorvane.ini.new", "left over", 0644);
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text());
    umask(old_umask);
    EXPECT_EQ(mode_of(ini_), 0600u);
    EXPECT_EQ(read_file(ini_), "[account]\nappid = 20240001\nkey = Second_Key_2\n");
    EXPECT_EQ(read_file(folder_ / "quorvane.ini.new"), "left over");
    fs::remove(folder_ / "quorvane.ini.new");
    EXPECT_EQ(strays(folder_), std::vector<std::string>{});
}

// A file written by hand under umask 022 holds a key others could read: reading it makes it the
// user's alone; one without a key is left as it is.
TEST_F(AccountFilePosixTest, AKeyFileOthersCouldReadIsMadePrivateWhenRead) {
    struct Case {
        std::string contents;
        mode_t before, after;
    } cases[] = {
        {"[account]\nappid = 20240001\nkey = Second_Key_2\n", 0644, 0600},
        {"[account]\nappid = 20240001\nkey = Second_Key_2\n", 0640, 0600},
        {"[account]\nappid = 20240001\nkey = Second_Key_2\n", 0600, 0600},
        {"[translation]\nto = jp\n", 0644, 0644},
    };
    for (const auto& c : cases) {
        write_file(ini_, c.contents, c.before);
        read_configuration();
        EXPECT_EQ(mode_of(ini_), c.after) << c.contents << std::oct << c.before;
        // The same when the environment's account is in force: the key is still in the file.
        write_file(ini_, c.contents, c.before);
        setenv("QUORVANE_APP_ID", "20240003", 1);
        setenv("QUORVANE_SECRET_KEY", "Env_Key_3", 1);
        EXPECT_EQ(read_configuration().account.origin.kind, AccountOrigin::Kind::environment);
        unsetenv("QUORVANE_APP_ID");
        unsetenv("QUORVANE_SECRET_KEY");
        EXPECT_EQ(mode_of(ini_), c.after) << "with the environment's account: " << c.contents << std::oct << c.before;
    }
}

// A link into a dotfiles folder stays a link: the file it points at gets the account.
TEST_F(AccountFilePosixTest, ASymlinkedFileIsWrittenThroughAndStaysALink) {
    const fs::path dotfiles = root_ / "dotfiles";
    fs::create_directories(dotfiles);
    write_file(dotfiles / "quorvane.ini", "; mine\n[account]\nappid = 1\nkey = old\n", 0600);
    fs::create_symlink("../../dotfiles/quorvane.ini", ini_);
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text());
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(read_file(dotfiles / "quorvane.ini"), "; mine\n[account]\nappid = 20240001\nkey = Second_Key_2\n");
    EXPECT_EQ(read_configuration().account.app_id, Text("20240001"));
    EXPECT_EQ(strays(folder_), std::vector<std::string>{});
    EXPECT_EQ(strays(dotfiles), std::vector<std::string>{});
}

// Two programs saving over and over at the same time: every save succeeds and the file is always
// one of them whole.
TEST_F(AccountFilePosixTest, TwoProgramsSavingAtOnceLeaveOneWholeFile) {
    constexpr int saves = 200;
    const char* keys[] = {"First_Key_1", "Second_Key_2"};
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            int failed = 0;
            for (int n = 0; n < saves; ++n) failed += !save_account(i ? "20240002" : "20240001", keys[i]).empty();
            _exit(failed ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    const std::string saved = read_file(ini_);
    EXPECT_TRUE(saved == "[account]\r\nappid = 20240001\r\nkey = First_Key_1\r\n" ||
                saved == "[account]\r\nappid = 20240002\r\nkey = Second_Key_2\r\n")
        << saved;
    EXPECT_EQ(strays(folder_), std::vector<std::string>{});
}

// A save on a drive without modes succeeds, the account's and the month's alike.
TEST_F(AccountFilePosixTest, ADriveThatRefusesModesStillSaves) {
    const std::string usage = usage_file_beside(ini_.string());
    for (int refusal : {EPERM, ENOTSUP}) {
        refused_fchmod = refusal;
        const Text saved = save_account("20240001", "Second_Key_2");
        const bool counted = count_piece(usage, "20240001", "hello", {.ok = true}, wall_clock_ms());
        refused_fchmod = 0;
        EXPECT_EQ(saved, Text()) << refusal;
        EXPECT_TRUE(counted) << refusal;
    }
    EXPECT_EQ(read_file(ini_), "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n");
    EXPECT_EQ(characters_sent(read_file(usage), service_month(wall_clock_ms()), "20240001"), 10u);
}

// What may stand at the lock file's path: nothing there is followed, made or waited for, and the
// count goes in all the same.
TEST_F(AccountFilePosixTest, TheMonthsLockIsNeverALinkOrAnotherUsersFile) {
    // A folder of its own: what a count keeps in memory is kept per file, for the whole process.
    const fs::path usage = root_ / "lock" / "quorvane-usage.ini", lock = root_ / "lock" / "quorvane-usage.ini.lock";
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(usage.parent_path());
    fs::create_directories(elsewhere);
    int held = -1;  // another user's descriptor on the lock, holding it
    struct Case {
        const char* what;
        std::function<bool()> plant;  // false: cannot be arranged here
        std::function<void()> check;
    } cases[] = {
        {"a link to nothing", [&] { return symlink((elsewhere / "made").c_str(), lock.c_str()) == 0; },
         [&] {
             EXPECT_FALSE(fs::exists(elsewhere / "made"));
             EXPECT_TRUE(fs::is_symlink(lock));
         }},
        {"a link to a file of the user's",
         [&] {
             write_file(elsewhere / "notes", "mine", 0600);
             return symlink((elsewhere / "notes").c_str(), lock.c_str()) == 0;
         },
         [&] { EXPECT_EQ(read_file(elsewhere / "notes"), "mine"); }},
        {"another user's file, held by them",
         [&] {
             write_file(lock, "", 0666);
             held = open(lock.c_str(), O_RDWR | O_CLOEXEC);
             return chown(lock.c_str(), 65534, 65534) == 0 && flock(held, LOCK_EX | LOCK_NB) == 0;
         },
         [] {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(usage);
        fs::remove_all(lock);
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        if (!c.plant()) {
            std::printf("not arranged here: %s\n", c.what);
        } else {
            EXPECT_TRUE(count_piece(usage.string(), "20240001", "hello", {.ok = true}, wall_clock_ms())) << c.what;
            EXPECT_EQ(characters_sent(read_file(usage), service_month(wall_clock_ms()), "20240001"), 5u) << c.what;
            c.check();
        }
        if (held >= 0) close(std::exchange(held, -1));
    }
}

// A record of a month's use that cannot be read for a moment (another program's lease on it here)
// is never taken for an empty one: it is left as it is, and the count goes in once it can be read.
TEST_F(AccountFilePosixTest, ARecordThatCannotBeReadForAMomentIsNotWiped) {
    const fs::path usage = root_ / "lease" / "quorvane-usage.ini";
    fs::create_directories(usage.parent_path());
    const UsageMonth month = service_month(wall_clock_ms());
    const std::string record = record_with_characters("", month, "20240001", 70000);
    write_file(usage, record, 0600);
    // Opening it breaks the lease, which signals its holder: this test.
    const auto old_handler = signal(SIGIO, SIG_IGN);
    const int lease = open(usage.c_str(), O_RDONLY | O_CLOEXEC);
    if (fcntl(lease, F_SETLEASE, F_WRLCK) != 0) {
        close(lease);
        signal(SIGIO, old_handler);
        GTEST_SKIP() << "no lease on this file system";
    }
    const bool counted = count_piece(usage.string(), "20240001", "hello", {.ok = true}, wall_clock_ms());
    fcntl(lease, F_SETLEASE, F_UNLCK);
    close(lease);
    signal(SIGIO, old_handler);
    EXPECT_FALSE(counted);
    EXPECT_EQ(read_file(usage), record);
    EXPECT_TRUE(count_piece(usage.string(), "20240001", "abc", {.ok = true}, wall_clock_ms()));
    EXPECT_EQ(characters_sent(read_file(usage), month, "20240001"), 70008u);
}

// The month's record goes beside the account file in use, unless this user can make no file in
// that folder (on Windows a copy installed under C:\Program Files with its account file), then into
// the per-user folder.
TEST_F(AccountFilePosixTest, TheMonthsRecordGoesWhereTheUserCanMakeFiles) {
    const std::string per_user = usage_file_beside(ini_.string());
    EXPECT_EQ(read_configuration().per_user_usage_file, per_user);  // where the program takes it from
    const fs::path installed = root_ / "installed", portable = root_ / "portable";
    fs::create_directories(installed);
    fs::create_directories(portable);
    chmod(installed.c_str(), 0555);
    struct Case {
        const char* what;
        std::string usage, kept;
        bool as_another_user;  // root makes files anywhere: the folder's refusal is seen as nobody
    } cases[] = {
        {"the per-user folder", per_user, per_user, false},
        {"a folder the user can write (a portable copy's)", (portable / "quorvane-usage.ini").string(),
         (portable / "quorvane-usage.ini").string(), false},
        {"a folder the user cannot write", (installed / "quorvane-usage.ini").string(), per_user, true},
        {"no file to count in", "", "", false},
    };
    for (const Case& c : cases) {
        if (!c.as_another_user || geteuid() != 0) {
            EXPECT_EQ(usage_file_kept(c.usage, per_user), c.kept) << c.what;
            continue;
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(setresuid(65534, 65534, 65534) == 0 && usage_file_kept(c.usage, per_user) == c.kept ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    }
}

}  // namespace

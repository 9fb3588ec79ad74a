// The owner search of the notice, on Qt: the first visible top-level window, or none in time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "ui/qt/notice_qt.h"

namespace {

// Whether the events were run: a queued call waits for the next pump.
struct PumpWitness {
    PumpWitness() {
        QMetaObject::invokeMethod(
            qApp, [this] { pumped = true; }, Qt::QueuedConnection);
    }
    ~PumpWitness() { QCoreApplication::removePostedEvents(qApp); }
    bool pumped = false;
};

class FindProcessWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed
        static int argc = 1;
        static char name[] = "notice_qt_test";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    // Gone before the process's static objects, which Qt's own teardown still needs.
    static void TearDownTestSuite() { delete app; }
    static inline QApplication* app = nullptr;
};

TEST_F(FindProcessWindowTest, PassesOverHiddenWindowsToTheFirstVisibleOne) {
    QWidget hidden;
    QWidget shown;
    shown.show();
    PumpWitness witness;
    EXPECT_EQ(find_process_window(1000), &shown);
    EXPECT_FALSE(witness.pumped);  // a match is returned before any event runs
}

// A tooltip comes and goes with the pointer, and would take the notice with it: never the owner.
TEST_F(FindProcessWindowTest, PassesOverATooltip) {
    QWidget tooltip(nullptr, Qt::ToolTip);
    tooltip.show();
    ASSERT_TRUE(tooltip.isVisible());
    EXPECT_EQ(find_process_window(100), nullptr);
}

TEST_F(FindProcessWindowTest, GivesUpWithoutAVisibleWindowHavingRunTheEvents) {
    QWidget hidden;
    PumpWitness witness;
    EXPECT_EQ(find_process_window(100), nullptr);
    EXPECT_TRUE(witness.pumped);
}

TEST_F(FindProcessWindowTest, NoTimeMeansNoSearch) {
    QWidget shown;
    shown.show();
    PumpWitness witness;
    for (int limit : {0, -1}) {
        EXPECT_EQ(find_process_window(limit), nullptr) << limit;
    }
    EXPECT_FALSE(witness.pumped);
}

// A window shown by an event that the search runs is found on the next pass.
TEST_F(FindProcessWindowTest, FindsAWindowShownWhileItWaits) {
    QWidget late;
    QMetaObject::invokeMethod(
        &late, [&late] { late.show(); }, Qt::QueuedConnection);
    EXPECT_EQ(find_process_window(1000), &late);
}

}  // namespace

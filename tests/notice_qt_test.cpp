// The owner search of the notice, on Qt: the first visible top-level window, or none in time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "ui/notice.h"
#include "ui/qt/notice_qt.h"
#include "ui/window.h"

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

// A window for the notice's owner, nothing else.
class OwnerWindow final : public MainWindow {
public:
    DpiScale dpi_scale() const override { return {}; }
    int outer_width() const override { return 0; }
    int outer_height() const override { return 0; }
    int left(Control) const override { return 0; }
    int top(Control) const override { return 0; }
    int width(Control) const override { return 0; }
    int height(Control) const override { return 0; }
    Text content(Control) const override { return {}; }
    void set_content(Control, const Text&) override {}
    void set_enabled(Control, bool) override {}
    bool closed() const override { return false; }
    void* native_window() const override { return const_cast<QWidget*>(&widget); }
    QWidget widget;

private:
    void move_to(Control, int, int) override {}
    void resize_to(Control, int, int) override {}
};

// A notice quotes a file's value or the service's words as they are: never read as markup.
TEST_F(FindProcessWindowTest, NoticesShowMarkupAsPlainText) {
    OwnerWindow owner;
    owner.widget.show();
    for (bool timed : {false, true}) {
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        const Text text = "to = <b>x</b>";
        if (timed)
            timed_message_box(text);
        else
            failure_message_box(owner, text);
        EXPECT_EQ(format, Qt::PlainText) << timed;
        EXPECT_EQ(shown, QStringLiteral("to = <b>x</b>")) << timed;
    }
}

}  // namespace

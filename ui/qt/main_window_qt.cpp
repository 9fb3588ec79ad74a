#include "ui/qt/main_window_qt.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "account/settings.h"
#include "ui/design.h"
#include "ui/handlers.h"
#include "ui/qt/text_qt.h"

namespace {

constexpr int kOuterWidth = design_outer_width;
constexpr int kOuterHeight = design_outer_height;

QRect design_geometry(Control c) {
    const DesignRect r = design_rect(c);
    return {r.left, r.top, r.width, r.height};
}

// Wrapping at word boundaries, Qt searches the rest of a line for one at every line it makes: over a
// long run without a space that is quadratic (a megabyte of digits holds the window for minutes),
// so such a text wraps anywhere, in linear time.
bool has_long_unbroken_run(const QString& text) {
    constexpr qsizetype longest = 2000;
    qsizetype run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longest) return true;
    }
    return false;
}

// Ctrl+Enter translates, as the button does; Enter alone stays a new line.
bool is_translate_key(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && (key.modifiers() & Qt::ControlModifier) &&
           !(key.modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
}

// A box's own menu with our items after a separator.
template <typename AddItems>
void show_box_menu(QPlainTextEdit* box, const QPoint& at, AddItems add_items) {
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu(at));
    menu->addSeparator();
    add_items(*menu);
    menu->exec(box->viewport()->mapToGlobal(at));
}

// One of our items in a box's menu. Fusion keeps the shortcut column free on every item, yet widens
// the menu for it only by the items that have a shortcut: an empty one, after a tab, keeps our item
// from being cut short when it is the widest.
QString item_text(const char* caption) { return qstring_from(Text(caption)) + u'\t'; }

bool is_plain_escape(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
}

}  // namespace

// The top-level widget: closes on Esc and runs the layout whenever its outer size changes.
class WindowFrame final : public QWidget {
public:
    WindowFrame(MainWindow& window, WindowController& controller) : window_(window), controller_(controller) {}

    void set_input(QObject* input) { input_ = input; }

    bool closed() const { return closed_; }

    void lay_out() {
        laid_out_for_ = frameGeometry().size();
        handle_window_resize(window_);
    }

    // Watches itself and every control, so Esc closes the window before any control sees it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && is_plain_escape(*static_cast<QKeyEvent*>(event))) {
            close();
            return true;
        }
        if (watched == input_ && event->type() == QEvent::KeyPress &&
            is_translate_key(*static_cast<QKeyEvent*>(event))) {
            // Queued, so a notice or the account dialog it may open runs outside this key's delivery.
            QMetaObject::invokeMethod(this, [this] { controller_.translate_click(); }, Qt::QueuedConnection);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate: follow_outer_size(); break;
        default: break;
        }
        return handled;
    }

    void closeEvent(QCloseEvent* event) override {
        closed_ = true;
        controller_.window_closing();
        event->accept();
    }

private:
    // A window manager tells the frame only once the window is shown: the first time it
    // does, the client area gives up the frame's share so the outer size stays the design's.
    void follow_outer_size() {
        if (!fitted_to_frame_ && isVisible()) {
            const QSize frame = frameGeometry().size() - size();
            if (!frame.isNull()) {
                fitted_to_frame_ = true;
                resize(kOuterWidth - frame.width(), kOuterHeight - frame.height());
            }
        }
        if (frameGeometry().size() != laid_out_for_) lay_out();
    }

    MainWindow& window_;
    WindowController& controller_;  // the window's, made after the frame: used only once events come
    QObject* input_ = nullptr;
    QSize laid_out_for_;
    bool fitted_to_frame_ = false;
    bool closed_ = false;
};

QtMainWindow::QtMainWindow()
    : frame_(std::make_unique<WindowFrame>(*this, controller_)),
      input_(new QPlainTextEdit(frame_.get())),
      output_(new QPlainTextEdit(frame_.get())),
      button_(new QPushButton(QStringLiteral("翻译"), frame_.get())) {
    frame_->setWindowTitle(QStringLiteral("Quorvane"));
    // A move before the window exists places the frame's corner, whatever the frame turns out to be.
    const QRect screen = QApplication::primaryScreen()->geometry();
    frame_->move(screen.x() + (screen.width() - kOuterWidth) / 2, screen.y() + (screen.height() - kOuterHeight) / 2);
    frame_->resize(kOuterWidth, kOuterHeight);
    frame_->installEventFilter(frame_.get());
    frame_->set_input(input_);

    QFont font = QApplication::font();
    font.setPixelSize(37);
    for (QPlainTextEdit* box : {input_, output_}) {
        box->setFont(font);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        box->setPalette(palette);
        box->installEventFilter(frame_.get());
    }
    // The input box hides its selection while it lacks the focus; the output box keeps showing it.
    QPalette palette = input_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    input_->setPalette(palette);

    // Read-only, yet its text can be selected and copied; only a mouse click focuses it.
    output_->setReadOnly(true);
    output_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    output_->setFocusPolicy(Qt::ClickFocus);

    // Never a default button: Enter does not press it, only a click or Space.
    button_->setAutoDefault(false);
    button_->setDefault(false);
    button_->installEventFilter(frame_.get());
    button_->setToolTip(qstring_from(Text(button_tooltip)));
    QWidget::setTabOrder(input_, button_);

    input_->setGeometry(design_geometry(Control::编辑框1));
    output_->setGeometry(design_geometry(Control::编辑框2));
    button_->setGeometry(design_geometry(Control::按钮1));
    QObject::connect(button_, &QPushButton::clicked, [this] { controller_.translate_click(); });
    // The settings and the account dialog's item end the input box's own menu.
    input_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(input_, &QWidget::customContextMenuRequested, [this](const QPoint& at) {
        show_box_menu(input_, at, [this](QMenu& menu) {
            add_language_menu(menu, source_menu_caption, source_languages(), controller_.source(),
                              &WindowController::choose_source);
            add_language_menu(menu, target_menu_caption, target_languages(), controller_.target(),
                              &WindowController::choose_target);
            QAction* join = menu.addAction(item_text(join_lines_caption));
            join->setCheckable(true);
            join->setChecked(controller_.join_lines());
            QObject::connect(join, &QAction::triggered, [this](bool on) { controller_.choose_join_lines(on); });
            menu.addAction(item_text(account_menu_caption), [this] { controller_.account_command(); });
        });
    });
    // 复制译文 ends the output box's: the translation alone, without the source shown above it.
    output_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(output_, &QWidget::customContextMenuRequested, [this](const QPoint& at) {
        show_box_menu(output_, at, [this](QMenu& menu) {
            QAction* copy = menu.addAction(item_text(copy_translation_caption), [this] {
                QGuiApplication::clipboard()->setText(qstring_from(controller_.last_translation()));
            });
            copy->setEnabled(!controller_.last_translation().empty());
        });
    });

    handle_window_created(*this);
    frame_->lay_out();
}

QtMainWindow::~QtMainWindow() = default;

void QtMainWindow::show() {
    input_->setFocus();
    frame_->show();
    frame_->activateWindow();
}

int QtMainWindow::outer_width() const { return frame_->frameGeometry().width(); }
int QtMainWindow::outer_height() const { return frame_->frameGeometry().height(); }
int QtMainWindow::left(Control c) const { return control(c)->x(); }
int QtMainWindow::top(Control c) const { return control(c)->y(); }
int QtMainWindow::width(Control c) const { return control(c)->width(); }
int QtMainWindow::height(Control c) const { return control(c)->height(); }

// Of the two boxes; the button's caption is only ever set.
Text QtMainWindow::content(Control c) const { return text_from(box(c)->toPlainText()); }

void QtMainWindow::set_content(Control c, const Text& text) {
    if (c == Control::按钮1) {
        button_->setText(qstring_from(text));
        return;
    }
    QPlainTextEdit* edit = box(c);
    const QString shown = qstring_from(text);
    edit->setWordWrapMode(has_long_unbroken_run(shown) ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setPlainText(shown);
    edit->moveCursor(QTextCursor::Start);
}

void QtMainWindow::set_enabled(Control c, bool enabled) { control(c)->setEnabled(enabled); }
bool QtMainWindow::closed() const { return frame_->closed(); }
void* QtMainWindow::native_window() const { return frame_.get(); }

void QtMainWindow::add_language_menu(QMenu& menu, const char* caption, std::span<const Language> languages,
                                     const Text& chosen, void (WindowController::*choose)(std::string_view)) {
    QMenu* list = menu.addMenu(qstring_from(Text(caption)));
    auto* group = new QActionGroup(list);
    for (const Language& language : languages) {
        QAction* item = list->addAction(qstring_from(Text(language.name)));
        item->setCheckable(true);
        item->setChecked(language.code == chosen.view());
        group->addAction(item);
        const std::string_view code = language.code;
        QObject::connect(item, &QAction::triggered, [this, choose, code] { (controller_.*choose)(code); });
    }
}

void QtMainWindow::move_to(Control c, int left, int top) { control(c)->move(left, top); }
void QtMainWindow::resize_to(Control c, int width, int height) { control(c)->resize(width, height); }

QWidget* QtMainWindow::control(Control c) const {
    if (c == Control::按钮1) return button_;
    return box(c);
}

QPlainTextEdit* QtMainWindow::box(Control c) const { return c == Control::编辑框2 ? output_ : input_; }

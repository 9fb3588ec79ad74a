// The account dialog on Qt: a modal QDialog over the program's window.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "account/account.h"
#include "account/tier.h"
#include "ui/account_dialog.h"
#include "ui/window.h"
#include "ui/qt/text_qt.h"
#include "ui/usage.h"

namespace {

// What the steps below make, and what 保存 reads back against what the dialog opened with.
struct Contents {
    QLabel* help = nullptr;
    QLabel* problem = nullptr;
    QLineEdit* app_id = nullptr;
    QLineEdit* key = nullptr;
    QCheckBox* show_key = nullptr;
    AccountUsage month{};
    QComboBox* tier = nullptr;
    QLabel* usage = nullptr;
    bool had_glossary = false;
    QCheckBox* glossary = nullptr;
    QLabel* glossary_line = nullptr;
};

// A wrapped line of plain text: nothing in it is read as markup.
QLabel* text_line(const Text& text) {
    auto* line = new QLabel(qstring_from(text));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    return line;
}

// A fault in red, so it is seen before the fields; news in the dialog's own colour.
void show_as_fault(QLabel* problem) { problem->setStyleSheet(QStringLiteral("color: #b00020")); }

// The help line with its link, and under it the line on what is wrong (or new), if anything.
void add_help_and_problem(Contents& c, const AccountEntry& entry) {
    c.help = new QLabel(qstring_from(account_help));
    c.help->setWordWrap(true);
    c.help->setTextFormat(Qt::RichText);
    c.help->setOpenExternalLinks(true);
    c.help->setTextInteractionFlags(Qt::TextBrowserInteraction);
    c.problem = text_line(entry.problem);  // plain: it may quote the account file's path
    if (!entry.note) show_as_fault(c.problem);
    c.problem->setVisible(!entry.problem.empty());
    c.problem->setObjectName(QStringLiteral("problem"));
}

void add_fields(Contents& c, const AccountEntry& entry) {
    c.app_id = new QLineEdit(qstring_from(entry.app_id));
    c.key = new QLineEdit(qstring_from(entry.key));
    c.key->setEchoMode(QLineEdit::Password);  // shown only when asked: nowhere else either
    c.app_id->setAccessibleName(QStringLiteral("APP ID"));
    c.key->setAccessibleName(QStringLiteral("密钥"));
    // A key pasted from a web page cannot be checked as dots.
    c.show_key = new QCheckBox(QStringLiteral("显示密钥"));
    QObject::connect(c.show_key, &QCheckBox::toggled, c.key, [key = c.key](bool shown) {
        key->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
}

// The tier sets the free characters the month's count is shown against.
void add_tier_and_usage(Contents& c) {
    c.month = account_usage();
    c.tier = new QComboBox;
    for (const TierInfo& t : tiers()) {
        c.tier->addItem(qstring_from(Text(t.name)));
        if (t.tier == c.month.tier) c.tier->setCurrentIndex(c.tier->count() - 1);
    }
    c.usage = text_line(usage_line(c.month, c.month.tier));
    QObject::connect(c.tier, &QComboBox::currentIndexChanged, c.usage, [usage = c.usage, month = c.month](int chosen) {
        usage->setText(qstring_from(usage_line(month, tiers()[chosen].tier)));
    });
}

// The glossary is the account's own, set up in the service's console.
void add_glossary(Contents& c) {
    c.had_glossary = read_configuration().settings.glossary;
    c.glossary = new QCheckBox(qstring_from(Text(glossary_caption)));
    c.glossary->setChecked(c.had_glossary);
    c.glossary_line = text_line(Text(glossary_note));
}

// The lines of text round a form of the fields, the buttons under all; 保存 is the default.
QDialogButtonBox* lay_out(QDialog& dialog, const Contents& c) {
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("APP ID："), c.app_id);
    form->addRow(QStringLiteral("密钥："), c.key);
    form->addRow(QString(), c.show_key);
    form->addRow(QStringLiteral("账户版本："), c.tier);
    form->addRow(QString(), c.glossary);
    auto* buttons = new QDialogButtonBox;
    QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    save->setDefault(true);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(c.help);
    layout->addWidget(c.problem);
    layout->addLayout(form);
    layout->addWidget(c.glossary_line);
    layout->addWidget(c.usage);
    layout->addWidget(buttons);
    // As large as its contents: a problem line added later pushes the fields down, never squeezes them.
    // Both lines of text as wide as each other, so that a long problem wraps rather than widening the
    // dialog under the help line.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    constexpr int text_width = 460;
    for (QLabel* line : {c.help, c.problem, c.usage, c.glossary_line}) line->setFixedWidth(text_width);
    return buttons;
}

// 保存 closes the dialog only once the account is saved; else the problem shows, all kept.
void on_save(QDialog& dialog, const Contents& c) {
    const Text problem = save_account_dialog(text_from(c.app_id->text()), text_from(c.key->text()),
                                             {tiers()[c.tier->currentIndex()].tier, c.glossary->isChecked()},
                                             {c.month.tier, c.had_glossary});
    if (problem.empty()) {
        dialog.accept();
        return;
    }
    c.problem->setText(qstring_from(problem));
    show_as_fault(c.problem);
    c.problem->setVisible(true);
}

}  // namespace

bool account_dialog(const MainWindow& owner, const AccountEntry& entry) {
    // A title and a close box only: minimised, it would leave the main window blocked and nothing to see.
    QDialog dialog(static_cast<QWidget*>(owner.native_window()), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QStringLiteral("设置翻译账户"));
    dialog.setModal(true);

    Contents c;
    add_help_and_problem(c, entry);
    add_fields(c, entry);
    add_tier_and_usage(c);
    add_glossary(c);
    QDialogButtonBox* buttons = lay_out(dialog, c);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, c] { on_save(dialog, c); });
    (entry.app_id.empty() ? c.app_id : c.key)->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

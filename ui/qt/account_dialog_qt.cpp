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

bool account_dialog(const MainWindow& owner, const AccountEntry& entry) {
    // A title and a close box only: minimised, it would leave the main window blocked and nothing to see.
    QDialog dialog(static_cast<QWidget*>(owner.native_window()), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QStringLiteral("设置翻译账户"));
    dialog.setModal(true);

    auto* help = new QLabel(qstring_from(account_help));
    help->setWordWrap(true);
    help->setTextFormat(Qt::RichText);
    help->setOpenExternalLinks(true);
    help->setTextInteractionFlags(Qt::TextBrowserInteraction);
    auto* problem = new QLabel(qstring_from(entry.problem));
    problem->setTextFormat(Qt::PlainText);  // it may quote the account file's path
    problem->setWordWrap(true);
    // A fault in red, so it is seen before the fields; news in the dialog's own colour.
    const auto show_as_fault = [problem] { problem->setStyleSheet(QStringLiteral("color: #b00020")); };
    if (!entry.note) show_as_fault();
    problem->setVisible(!entry.problem.empty());
    problem->setObjectName(QStringLiteral("problem"));
    auto* app_id = new QLineEdit(qstring_from(entry.app_id));
    auto* key = new QLineEdit(qstring_from(entry.key));
    key->setEchoMode(QLineEdit::Password);  // shown only when asked: nowhere else either
    app_id->setAccessibleName(QStringLiteral("APP ID"));
    key->setAccessibleName(QStringLiteral("密钥"));
    // A key pasted from a web page cannot be checked as dots.
    auto* show_key = new QCheckBox(QStringLiteral("显示密钥"));
    QObject::connect(show_key, &QCheckBox::toggled, key, [key](bool shown) {
        key->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    // The tier sets the free characters the month's count is shown against.
    const AccountUsage month = account_usage();
    auto* tier = new QComboBox;
    for (const TierInfo& t : tiers()) {
        tier->addItem(qstring_from(Text(t.name)));
        if (t.tier == month.tier) tier->setCurrentIndex(tier->count() - 1);
    }
    auto* usage = new QLabel(qstring_from(usage_line(month, month.tier)));
    usage->setTextFormat(Qt::PlainText);
    usage->setWordWrap(true);
    QObject::connect(tier, &QComboBox::currentIndexChanged, usage, [usage, month](int chosen) {
        usage->setText(qstring_from(usage_line(month, tiers()[chosen].tier)));
    });

    // The glossary is the account's own, set up in the service's console.
    const bool had_glossary = read_configuration().settings.glossary;
    auto* glossary = new QCheckBox(qstring_from(Text(glossary_caption)));
    glossary->setChecked(had_glossary);
    auto* glossary_line = new QLabel(qstring_from(Text(glossary_note)));
    glossary_line->setTextFormat(Qt::PlainText);
    glossary_line->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("APP ID："), app_id);
    form->addRow(QStringLiteral("密钥："), key);
    form->addRow(QString(), show_key);
    form->addRow(QStringLiteral("账户版本："), tier);
    form->addRow(QString(), glossary);
    auto* buttons = new QDialogButtonBox;
    QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    save->setDefault(true);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(help);
    layout->addWidget(problem);
    layout->addLayout(form);
    layout->addWidget(glossary_line);
    layout->addWidget(usage);
    layout->addWidget(buttons);
    // As large as its contents: a problem line added later pushes the fields down, never squeezes them.
    // Both lines of text as wide as each other, so that a long problem wraps rather than widening the
    // dialog under the help line.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    constexpr int text_width = 460;
    help->setFixedWidth(text_width);
    problem->setFixedWidth(text_width);
    usage->setFixedWidth(text_width);
    glossary_line->setFixedWidth(text_width);

    // 保存 closes the dialog only once the account is saved; else the problem shows, all kept.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        Text fault = save_account(text_from(app_id->text()), text_from(key->text()));
        // Written with the account, and only when changed: a file says nothing of a tier never chosen,
        // nor of a glossary never switched.
        const Tier chosen = tiers()[tier->currentIndex()].tier;
        if (fault.empty() && chosen != month.tier) fault = save_tier(chosen);
        if (fault.empty() && glossary->isChecked() != had_glossary) fault = save_glossary(glossary->isChecked());
        if (fault.empty()) {
            dialog.accept();
            return;
        }
        problem->setText(qstring_from(text_concat({fault, "。"})));
        show_as_fault();
        problem->setVisible(true);
    });
    (entry.app_id.empty() ? app_id : key)->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

// The question before the month's free allowance is passed, on Qt: a modal QDialog over the
// program's window. 取消 is the default: Enter alone never sends a text that costs money.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt/text_qt.h"
#include "ui/usage_question.h"
#include "ui/window.h"

UsageAnswer usage_question(const MainWindow& owner, const Text& question) {
    QDialog dialog(static_cast<QWidget*>(owner.native_window()), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(qstring_from(usage_question_title));
    dialog.setModal(true);

    auto* words = new QLabel(qstring_from(question));
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);
    words->setFixedWidth(420);
    auto* reminder_off = new QCheckBox(QStringLiteral("本月不再提醒"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("翻译"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(words);
    layout->addWidget(reminder_off);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cancel->setFocus();
    const bool send = dialog.exec() == QDialog::Accepted;
    return {send, reminder_off->isChecked()};
}

/*
 * Shows a dialog modally while the control that opened it is disabled. The showFor overloads wrap
 * the control in a callback, showModally stores it and calls it with false before exec(), and
 * closeEvent calls it with true through FormClose.
 */
#include "CommandDialog.h"

#include <dataset/Errors.h>
#include <forms/FormLayout.h>

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

CommandDialog::CommandDialog(QWidget* mainWindow)
    : ModalDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setFont(forms::windowFont());
}

void CommandDialog::showFor(QWidget* control)
{
    // The control may be destroyed while the dialog is open; the QPointer is then null and the
    // call does nothing.
    showModally([control = QPointer<QWidget>(control)](bool enabled) {
        if (control)
            control->setEnabled(enabled);
    });
}

void CommandDialog::showFor(QAction* control)
{
    showModally([control = QPointer<QAction>(control)](bool enabled) {
        if (control)
            control->setEnabled(enabled);
    });
}

void CommandDialog::showModally(std::function<void(bool)> setCommandEnabled)
{
    m_setCommandEnabled = std::move(setCommandEnabled);
    m_setCommandEnabled(false);
    exec();
}

void CommandDialog::FormClose()
{
    enableCommand();
}

void CommandDialog::enableCommand()
{
    // Empty when the dialog was shown without showFor. The callback is kept after use, so a second
    // call merely enables the control again.
    if (m_setCommandEnabled)
        m_setCommandEnabled(true);
}

QPushButton* CommandDialog::addButton(const char* name, const QString& caption, const QString& picture,
                                      const QRect& geometry)
{
    QPushButton* button = forms::addGlyphButton(this, name, caption, picture, geometry);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could press
    // them.
    button->setAutoDefault(false);
    return button;
}

void CommandDialog::closeEvent(QCloseEvent* event)
{
    dataset::guarded([this] { FormClose(); });
    QDialog::closeEvent(event);
}

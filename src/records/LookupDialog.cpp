/*
 * Runs a nearest-key search on a table chosen by the settings. A derived dialog passes its
 * settings to the constructor, which builds the edit box; its button then fetches the table,
 * selects the index, searches and closes.
 */
#include "LookupDialog.h"

#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QIcon>
#include <QKeyEvent>

LookupDialog::LookupDialog(const Settings& settings, QWidget* mainWindow)
    : ModalDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_settings(settings)
{
    setObjectName(QLatin1String(settings.name));
    setWindowTitle(settings.caption);
    setFont(forms::windowFont());
    setFixedSize(259, 43);

    ComboEdit1 = forms::place(new dbwidgets::ComboEdit(this), "ComboEdit1", {25, 11, 209, 21});
    ComboEdit1->setMaxLength(40);
    const QString hint = QStringLiteral("Digite o título ou parte dele");
    ComboEdit1->setToolTip(hint);
    ComboEdit1->setButtonHint(hint);
    ComboEdit1->setGlyph(QIcon(QStringLiteral(":/icons/visto.svg")));
    forms::bind(ComboEdit1, &dbwidgets::ComboEdit::buttonClicked, this, &LookupDialog::ComboEdit1ButtonClick);
    forms::centreOnScreen(this);
}

void LookupDialog::ComboEdit1ButtonClick()
{
    dataset::Table& table = m_settings.table();
    // The index comes first, since the search compares the text with the keys of the current
    // index. If either call throws, reject() is not reached and the dialog stays open for another
    // try.
    table.setIndexName(m_settings.indexName);
    table.findNearest(ComboEdit1->text());
    reject(); // the dialog's result is cancel; closing is the search's last step
}

void LookupDialog::keyPressEvent(QKeyEvent* event)
{
    // No default button: Enter does nothing (Escape neither, as in every dialog of ours).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    ModalDialog::keyPressEvent(event);
}

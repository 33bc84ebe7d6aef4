/*
 * Builds the drive chooser that derived dialogs complete with their own action. Captions and sizes
 * come from Settings; "Termina" is connected here, while BitBtn1 is left for the derived class to
 * bind.
 */
#include "DriveDialog.h"

#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>

DriveDialog::DriveDialog(const Settings& settings, QWidget* mainWindow)
    : CommandDialog(mainWindow)
{
    setObjectName(QLatin1String(settings.name));
    setWindowTitle(settings.caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/disquetes.svg")));
    setFixedSize(settings.clientSize);

    GroupBox1 = forms::place(new QGroupBox(settings.groupCaption, this), "GroupBox1", {8, 0, 121, 57});
    // Radio buttons with the same parent exclude each other, so both belong to the group box.
    RB1 = forms::place(new QRadioButton(QStringLiteral("A:"), GroupBox1), "RB1", {8, 16, 41, 17});
    RB2 = forms::place(new QRadioButton(QStringLiteral("B:"), GroupBox1), "RB2", {8, 32, 41, 17});
    RB1->setChecked(true);
    BitBtn1 = addButton("BitBtn1", QStringLiteral("Ok"), QStringLiteral(":/icons/visto.svg"), settings.okGeometry);
    BitBtn2 = addButton("BitBtn2", QStringLiteral("Termina"), QStringLiteral(":/icons/proibido.svg"), settings.terminaGeometry);
    forms::bind(BitBtn2, &QPushButton::clicked, this, &DriveDialog::BitBtn2Click);

    forms::centreOnScreen(this);
}

QChar DriveDialog::drive() const
{
    return RB1->isChecked() ? u'A' : u'B';
}

void DriveDialog::BitBtn2Click()
{
    // Goes through closeEvent, which enables the command's control again.
    close();
}

void DriveDialog::setButtonsEnabled(bool enabled)
{
    // Both go together, so a running job can't be started twice or left through "Termina".
    BitBtn1->setEnabled(enabled);
    BitBtn2->setEnabled(enabled);
}

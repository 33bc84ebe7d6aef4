/*
 * Lays out the modal about box at a fixed size and closes it as accepted when OK is pressed. The
 * main window shows it through the global SobreForm, which must point to a dialog before the about
 * command runs.
 */
#include "Sobre.h"

#include <forms/FormLayout.h>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

TSobreForm* SobreForm = nullptr;

TSobreForm::TSobreForm(QWidget* mainWindow)
    : ModalDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SobreForm"));
    setWindowTitle(QStringLiteral("Sobre"));
    setFont(forms::windowFont());
    setFixedSize(298, 213);

    auto* panel = forms::place(new QFrame(this), "Panel1", {8, 8, 281, 161});
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    auto* image = forms::place(new QLabel(panel), "Image1", {16, 8, 41, 33});
    // The label is larger than the 32 x 32 picture; this keeps the picture in the top-left corner,
    // where a QLabel would otherwise centre it vertically.
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QIcon(QStringLiteral(":/icons/tomaril.svg")).pixmap(32, 32));

    forms::addLabel(panel, "ProductName", QStringLiteral("TOMARIL"), {103, 16}, forms::arial(13, true));
    forms::addLabel(panel, "Version", QStringLiteral("Versão 2.6"), {108, 32});
    forms::addLabel(panel, "Label2", QStringLiteral("Varnel"), {96, 112}, forms::arial(12, true));

    OKButton = forms::place(new QPushButton(QStringLiteral("OK"), this), "OKButton", {111, 180, 75, 25});
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    forms::centreOnScreen(this);
}

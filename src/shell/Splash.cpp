/*
 * Lays out a frameless splash window with a picture, texts and a progress bar that starts at 0 and
 * is not advanced by this class.
 */
#include "Splash.h"

#include <forms/FormLayout.h>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    // Nothing else owns it: the main window closes it when it first shows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SplashForm"));
    setFixedSize(268, 126);

    // The frame takes its size from rect(), so setFixedSize has to come first. Being the first
    // child, it lies beneath the labels and the bar, which are created later.
    auto* shape = forms::place(new QFrame(this), "Shape1", rect());
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(2);
    QPalette colours = shape->palette();
    colours.setColor(QPalette::Window, QColor(192, 220, 192));
    colours.setColor(QPalette::WindowText, Qt::black);
    shape->setPalette(colours);
    // Without this the frame would not fill itself with the QPalette::Window colour set above;
    // WindowText colours its border.
    shape->setAutoFillBackground(true);

    auto* image = forms::place(new QLabel(this), "Image1", {16, 8, 32, 32});
    image->setPixmap(QIcon(QStringLiteral(":/icons/tomaril.svg")).pixmap(32, 32));

    forms::addLabel(this, "Label1", QStringLiteral("TOMARIL"), {56, 8}, forms::arial(32, true), QColor(0, 0, 128));
    forms::addLabel(this, "Label3", QStringLiteral("Carregando o Sistema. Aguarde."), {66, 57}, forms::arial(9));
    forms::addLabel(this, "Label4", QStringLiteral("Varnel"), {84, 84}, forms::arial(13, true));

    PB1 = forms::place(new QProgressBar(this), "PB1", {59, 70, 150, 10});
    PB1->setRange(0, 17);
    PB1->setValue(0);
    PB1->setTextVisible(false);
    forms::centreOnScreen(this);
}

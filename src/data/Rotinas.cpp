#include "Rotinas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace {

// A box that belongs to a window, so the window manager keeps it in front of
// that window, but comes up centred on the screen rather than over it.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box has its final size only now, before it is mapped.
        QMessageBox::showEvent(event);
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

} // namespace

bool Confirma(const QString& question)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ATENÇÃO"), question, QMessageBox::Ok | QMessageBox::Cancel,
                    active);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    const bool confirmed = box.exec() == QMessageBox::Ok;
    // Not every window system gives the activation back by itself.
    if (active)
        active->activateWindow();
    return confirmed;
}

void Mensagem(const QString& text)
{
    ScreenCentredBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                         QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

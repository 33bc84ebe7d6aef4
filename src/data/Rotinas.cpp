#include "Rotinas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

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
    // No parent, so the box comes up centred on the screen rather than over a window.
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

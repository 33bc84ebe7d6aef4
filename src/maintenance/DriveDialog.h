#pragma once

#include "CommandDialog.h"

#include <QChar>
#include <QRect>
#include <QSize>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The layout the backup and restore dialogs share: the drive group with "A:"
// and "B:", "Ok" and "Termina". Created once and hidden on close, so the
// chosen drive carries over.
class DriveDialog : public CommandDialog {
    Q_OBJECT

public:
    QGroupBox* GroupBox1;
    QRadioButton* RB1;
    QRadioButton* RB2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // "A" when RB1 is selected, otherwise "B".
    QChar drive() const;

    void BitBtn2Click();

protected:
    struct Settings {
        const char* name;
        QString caption;
        QSize clientSize;
        QString groupCaption;
        QRect okGeometry;
        QRect terminaGeometry;
    };

    DriveDialog(const Settings& settings, QWidget* mainWindow);

    void setButtonsEnabled(bool enabled);
};

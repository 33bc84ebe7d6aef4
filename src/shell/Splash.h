#pragma once

#include <QWidget>

class QProgressBar;

// The splash screen shown while the program creates its windows and opens
// its tables; all of it is layout.
class TSplashForm : public QWidget {
    Q_OBJECT

public:
    explicit TSplashForm(QWidget* parent = nullptr);

    QProgressBar* PB1;
};

// The splash screen until the main window first shows, then none.
extern TSplashForm* SplashForm;

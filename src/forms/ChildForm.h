#pragma once

#include "OpenOnceCommand.h"

#include <dbwidgets/FormPlacement.h>

#include <QSize>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QMdiArea;

// What every MDI child window of the program shares: a fixed-size child of
// the main window with a system menu and a minimise box, opening at the next
// cascade step in the windows' font, its placement kept in "tomaril.INI";
// closing it enables its command again and destroys it, leaving any pending
// edit of its tables pending.
class ChildForm : public QWidget {
    Q_OBJECT

public:
    struct Design {
        const char* name; // the window's object name
        QString caption;
        QSize clientSize;
        QString icon;
    };

    // The window goes into `area` (the main window's) when it shows; until its
    // window is closed, `command` stays disabled.
    ChildForm(QMdiArea* area, const OpenOnceCommand& command, const Design& design);

protected:
    // The last step of a window's construction: puts it into the main
    // window's MDI area, restores its placement, runs FormShow and shows it.
    void showChild();
    // The window's own steps when shown and when closing; an error in
    // FormShow is reported and the window opens all the same.
    virtual void FormShow() {}
    virtual void FormClose() {}

    // Enter in these inputs moves the focus to the next tab stop of the
    // window and goes no further.
    void useEnterKeyRule(std::initializer_list<QWidget*> inputs);

    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_area;
    OpenOnceCommand m_command;
    QString m_icon;
    dbwidgets::FormPlacement FormPlacement1;
};

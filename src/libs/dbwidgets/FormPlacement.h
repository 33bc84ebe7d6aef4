#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace dbwidgets {

class IniFile;

// Keeps a window's placement between runs in an INI file of the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), in a section
// named after the window's class: "Flags", "ShowCmd", "PixelsPerInch",
// "MinMaxPos" and "NormPos", the last two also under a name that carries
// the screen size, "NormPos(1920x1080)". A window inside a QMdiSubWindow is
// placed by its subwindow, in the MDI area's coordinates.
//
// restore() runs when the window is first shown, after it was put into its
// MDI area and before its own show handling; it also shows it. The section is
// the class of the window as restore() finds it, complete by then. The
// placement is saved when the window is asked to close and, if it never was,
// when the program ends (the application is about to quit) or else when this
// object is destroyed: make it a member or a child of the window. Errors of
// the file are reported and the window goes on.
class FormPlacement : public QObject {
    Q_OBJECT

public:
    FormPlacement(QWidget* window, QString iniFileName, QObject* parent = nullptr);
    ~FormPlacement() override;

    QString iniFilePath() const;
    QString section() const;

    // Applies the stored placement and shows the window in the stored state
    // (normal, minimized or maximized).
    void restore();
    void save();
    // Saves unless the window was saved since it was restored.
    void saveIfNeeded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* frame() const;
    void restoreFrom(const IniFile& ini);
    void saveTo(IniFile& ini) const;
    QString screenSuffix() const;
    int pixelsPerInch() const;
    int currentFlags() const;
    void track();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_frame;
    QString m_iniFileName;
    QString m_section;
    QRect m_normal; // the frame's last rectangle while neither minimized nor maximized
    QPoint m_minimized{-1, -1};
    QPoint m_maximized{-1, -1};
    bool m_restored = false;
    bool m_saved = false;
};

} // namespace dbwidgets

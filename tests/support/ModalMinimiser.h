#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace testsupport {

// Does to the next modal window shown what a window manager does when the
// user minimises it, waits for it to come back, notes what it was like then,
// and answers it.
class ModalMinimiser : public QObject {
public:
    using Answer = std::function<void(QWidget* window)>;

    // states: the window states the window system reports, Minimised among them.
    ModalMinimiser(Qt::WindowStates states, Answer answer);
    ~ModalMinimiser() override;

    // "went minimised 1, visible 1, minimised 0, active 1, modal 1" for a
    // window that came back; empty while no modal window was shown.
    QString seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void minimise(QWidget* window);

    Qt::WindowStates m_states;
    Answer m_answer;
    QPointer<QWidget> m_window;
    bool m_wentMinimised = false;
    QString m_seen;
};

} // namespace testsupport

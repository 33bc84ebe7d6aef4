/*
 * Watches the whole application for message boxes as they are shown, notes their contents and
 * answers each from a queue, first in, first out. Answers are queued beforehand; takeSeen hands
 * over the notes and empties the list.
 */
#include "BoxAnswerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testsupport {

BoxAnswerer::BoxAnswerer()
{
    qApp->installEventFilter(this);
}

BoxAnswerer::~BoxAnswerer()
{
    qApp->removeEventFilter(this);
}

BoxAnswerer& BoxAnswerer::answer(Answer answer)
{
    m_answers.push_back(answer);
    return *this;
}

QList<BoxAnswerer::SeenBox> BoxAnswerer::takeSeen()
{
    return std::exchange(m_seen, {});
}

bool BoxAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            QAbstractButton* defaultButton = box->defaultButton();
            m_seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                           defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton,
                           box->isModal(), {}});
            for (QAbstractButton* button : box->buttons())
                m_seen.last().buttonTexts.insert(box->standardButton(button), button->text());
            // Answer once the box's own event loop runs.
            QTimer::singleShot(0, this, [this, box = QPointer<QMessageBox>(box)] {
                // The box may be gone by the time the timer fires; then no answer is used up.
                if (box)
                    respond(box);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void BoxAnswerer::respond(QMessageBox* box)
{
    if (m_answers.empty()) {
        ++m_unexpected;
        // Escape has no effect on a box without an escape button, so closing is tried on a box
        // that still shows.
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            box->close();
        return;
    }
    const Answer next = m_answers.front();
    // Taken off before acting, so a further box brought up by this answer finds the next one in
    // front.
    m_answers.pop_front();
    switch (next.kind) {
    case Answer::Kind::Button:
        if (QAbstractButton* button = box->button(next.button))
            button->click();
        else
            box->close();
        break;
    case Answer::Kind::Key:
        QTest::keyClick(box, Qt::Key(next.key));
        break;
    case Answer::Kind::CloseBox:
        box->close();
        break;
    }
}

} // namespace testsupport

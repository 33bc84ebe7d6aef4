#pragma once

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <deque>

namespace testsupport {

// Answers the real message boxes of the code under test, in the order they
// come up, and remembers what each one showed.
class BoxAnswerer : public QObject {
public:
    // How a box is answered.
    struct Answer {
        enum class Kind { Button, Key, CloseBox };
        Kind kind = Kind::Button;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        int key = 0;

        static Answer click(QMessageBox::StandardButton button) { return {Kind::Button, button, 0}; }
        static Answer press(int key) { return {Kind::Key, QMessageBox::NoButton, key}; }
        static Answer closeBox() { return {Kind::CloseBox, QMessageBox::NoButton, 0}; }
    };

    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        bool modal = false;
        QMap<QMessageBox::StandardButton, QString> buttonTexts; // as shown, accelerators included
    };

    BoxAnswerer();
    ~BoxAnswerer() override;

    // Queues the answers for the next boxes.
    BoxAnswerer& answer(Answer answer);
    BoxAnswerer& ok() { return answer(Answer::click(QMessageBox::Ok)); }
    BoxAnswerer& cancel() { return answer(Answer::click(QMessageBox::Cancel)); }

    // The boxes seen since the last call. A box that came up with no answer
    // queued was dismissed with Escape and is marked unexpected.
    QList<SeenBox> takeSeen();
    int unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void respond(QMessageBox* box);

    std::deque<Answer> m_answers;
    QList<SeenBox> m_seen;
    int m_unexpected = 0;
};

} // namespace testsupport

#pragma once

#include <QString>
#include <QVector>

namespace dataset {

// An edit mask in the form "mask;save;blank": in the mask 9 is an optional
// digit, 0 a required digit, a backslash makes the next character a literal
// and any other character is a literal ("/" the date separator); save 1 keeps
// the literals in the stored value; blank is shown in empty positions.
class EditMask {
public:
    struct Position {
        QChar character; // the literal, or the mask character
        bool literal = false;
    };

    EditMask() = default;
    explicit EditMask(const QString& text);

    bool isEmpty() const { return m_positions.isEmpty(); }
    const QString& text() const { return m_text; }
    const QVector<Position>& positions() const { return m_positions; }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }

    // The stored value laid onto the mask: literals in place, missing
    // positions as blanks ("     -   " for an empty postal code).
    QString format(const QString& stored) const;
    // True when no position that takes input holds a character.
    bool isBlank(const QString& edited) const;

private:
    QString m_text;
    QVector<Position> m_positions;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char(' ');
};

} // namespace dataset

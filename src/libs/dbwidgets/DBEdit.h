#pragma once

#include "TextField.h"

#include <QLineEdit>

namespace dbwidgets {

// A line edit bound to one field of a data source's current record.
//
// It shows the field's edit text while it has the focus or the table is being
// edited, and its display text otherwise; a field with an edit mask is always
// shown through the mask. Typing is refused unless the table is being edited
// or the data source may start an edit by itself. What was typed is written
// into the field when the edit loses the focus and when the table posts;
// Escape takes the field's value back. The length limit is QLineEdit's own
// maxLength; a mask sets its own.
class DBEdit : public TextField<QLineEdit, DBEdit> {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);

    // As QLineEdit's, brought up to date first.
    QString text() const;
    QString displayText() const;
    bool isModified() const;
    QString inputMask() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TextField<QLineEdit, DBEdit>;
    void refresh();
    void applyMask(const QString& mask);
    void write();
    QString typedText() const;

    int m_unmaskedMaxLength = 0;
};

} // namespace dbwidgets

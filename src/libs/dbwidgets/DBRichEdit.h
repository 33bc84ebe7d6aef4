#pragma once

#include "TextField.h"

#include <QPlainTextEdit>

namespace dbwidgets {

// A multi-line plain-text edit bound to one field, with word wrap and a
// vertical scroll bar; otherwise the same contract as DBEdit. Its length
// limit counts characters; 0 sets none.
class DBRichEdit : public TextField<QPlainTextEdit, DBRichEdit> {
    Q_OBJECT

public:
    explicit DBRichEdit(QWidget* parent = nullptr);

    // As QPlainTextEdit's, brought up to date first.
    QString toPlainText() const;

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    friend class TextField<QPlainTextEdit, DBRichEdit>;
    void refresh();
    void write();
    bool isModified() const;
    // How many characters may still be typed in place of the selection.
    int room() const;

    int m_maxLength = 0;
};

} // namespace dbwidgets

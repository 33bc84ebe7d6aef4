#pragma once

#include <QObject>

#include <functional>

namespace dbwidgets {

// Lets a control put off showing its field afresh until the new text can be
// seen or used: a long walk over a table (nothing paints meanwhile) then
// costs each bound control one flag per step instead of a text layout.
//
// The control calls markStale() on each news of its field and flush()
// before it paints, takes an event or is read; at the latest the refresh
// runs when the event loop next turns.
class PendingRefresh : public QObject {
public:
    PendingRefresh(QObject* control, std::function<void()> refresh);

    void markStale();
    // Runs the refresh if news came since the last one.
    void flush();

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_refresh;
    bool m_stale = false;
    bool m_posted = false;
};

} // namespace dbwidgets

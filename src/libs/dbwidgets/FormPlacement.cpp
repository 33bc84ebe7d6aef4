#include "FormPlacement.h"

#include "IniFile.h"

#include <dataset/Errors.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <array>

namespace dbwidgets {

namespace {

// The window-placement flag that restores a minimized position.
constexpr int setMinPosition = 1;

enum ShowCommand { showNormal = 1, showMinimized = 2, showMaximized = 3 };

const QString flagsKey = QStringLiteral("Flags");
const QString showCmdKey = QStringLiteral("ShowCmd");
const QString pixelsKey = QStringLiteral("PixelsPerInch");
const QString minMaxKey = QStringLiteral("MinMaxPos");
const QString normalKey = QStringLiteral("NormPos");

using Numbers = std::array<int, 4>;

int number(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Four numbers apart by commas or blanks; a missing or malformed one reads
// as its fallback.
Numbers numbers(const QString& text, const Numbers& fallback)
{
    QString spaced = text;
    spaced.replace(u',', u' ');
    const QStringList words = spaced.split(u' ', Qt::SkipEmptyParts);
    Numbers read = fallback;
    for (size_t i = 0; i < read.size(); ++i)
        if (qsizetype(i) < words.size())
            read[i] = number(words[qsizetype(i)], fallback[i]);
    return read;
}

QString joined(const Numbers& values)
{
    return QString::asprintf("%d,%d,%d,%d", values[0], values[1], values[2], values[3]);
}

// A stored position as far as a widget can stand, so that its edges are
// still numbers: any farther and Qt's geometry would overflow.
int coordinate(int stored)
{
    return qBound(-QWIDGETSIZE_MAX, stored, QWIDGETSIZE_MAX);
}

// Where a frame stands, its decoration included.
QRect outerRect(const QWidget& frame)
{
    return frame.isWindow() ? frame.frameGeometry() : frame.geometry();
}

bool isNormal(const QWidget& frame)
{
    return !(frame.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The value under the name for this screen size, else under the plain name.
QString sized(const IniFile& ini, const QString& section, const QString& key, const QString& suffix)
{
    const QString forScreen = ini.value(section, key + suffix);
    return forScreen.isEmpty() ? ini.value(section, key) : forScreen;
}

} // namespace

FormPlacement::FormPlacement(QWidget* window, QString iniFileName, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_iniFileName(std::move(iniFileName))
{
    m_window->installEventFilter(this);
    // The program's end destroys its windows without asking them to close.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &FormPlacement::saveIfNeeded);
}

FormPlacement::~FormPlacement()
{
    saveIfNeeded();
}

void FormPlacement::saveIfNeeded()
{
    if (!m_saved)
        save();
}

QString FormPlacement::iniFilePath() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(m_iniFileName);
}

QString FormPlacement::section() const
{
    // Once restored, the name stays: a base class's destructor would read
    // its own class instead.
    if (!m_section.isEmpty())
        return m_section;
    // The class name as written, without its namespace.
    const QString name = QString::fromLatin1(m_window->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

QWidget* FormPlacement::frame() const
{
    if (m_frame)
        return m_frame;
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()))
        return subWindow;
    return m_window->window();
}

QString FormPlacement::screenSuffix() const
{
    const QScreen* screen = m_window->screen();
    const QSize size = screen ? screen->size() : QSize();
    return QStringLiteral("(%1x%2)").arg(size.width()).arg(size.height());
}

int FormPlacement::pixelsPerInch() const
{
    return m_window->logicalDpiY();
}

int FormPlacement::currentFlags() const
{
    return frame()->windowState().testFlag(Qt::WindowMinimized) ? setMinPosition : 0;
}

void FormPlacement::restore()
{
    m_section = section();
    m_frame = frame();
    if (m_frame != m_window)
        m_frame->installEventFilter(this);
    track();
    IniFile ini(iniFilePath());
    try {
        ini.load();
    } catch (...) {
        dataset::reportError(std::current_exception());
    }
    restoreFrom(ini);
    m_restored = true;
}

void FormPlacement::restoreFrom(const IniFile& ini)
{
    QWidget& frame = *m_frame;
    const QString name = section();
    const QString suffix = screenSuffix();
    const QRect current = outerRect(frame);
    const QString minMaxText = sized(ini, name, minMaxKey, suffix);
    const QString normalText = sized(ini, name, normalKey, suffix);
    const Numbers minMax = numbers(minMaxText, {0, 0, 0, 0});
    const Numbers normal =
        numbers(normalText, {current.left(), current.top(), current.left() + current.width(),
                             current.top() + current.height()});
    if ((!minMaxText.isEmpty() || !normalText.isEmpty())
        && number(ini.value(name, pixelsKey), pixelsPerInch()) == pixelsPerInch()) {
        // The window keeps its own size: only where it stood is taken.
        const qint64 left = normal[0];
        const qint64 right = left + frame.width();
        if (left < right) {
            m_minimized = {minMax[0], minMax[1]};
            m_maximized = {minMax[2], minMax[3]};
            const QPoint at(coordinate(normal[0]), coordinate(normal[1]));
            frame.move(at);
            m_normal = QRect(at, current.size());
        }
    }
    switch (number(ini.value(name, showCmdKey), 0)) {
    case 2:
    case 6:
    case 7:
        // The MDI area lines minimized windows up itself; the stored
        // minimized position is kept for the next save only.
        frame.showMinimized();
        break;
    case 3:
        frame.showMaximized();
        break;
    default:
        frame.showNormal();
        break;
    }
}

void FormPlacement::save()
{
    // Before it was restored the window stands where nothing was decided.
    if (!m_window || !m_restored)
        return;
    m_saved = true;
    dataset::guarded([this] {
        IniFile ini(iniFilePath());
        ini.load();
        saveTo(ini);
        ini.save();
    });
}

void FormPlacement::saveTo(IniFile& ini) const
{
    const QWidget& frame = *this->frame();
    const bool minimized = frame.windowState().testFlag(Qt::WindowMinimized);
    const bool maximized = frame.windowState().testFlag(Qt::WindowMaximized);
    const QRect normal = isNormal(frame) || m_normal.isNull() ? outerRect(frame) : m_normal;
    const QPoint minimizedAt = minimized ? frame.pos() : m_minimized;
    const QString name = section();
    const QString suffix = screenSuffix();
    const QString minMax = joined({minimizedAt.x(), minimizedAt.y(), m_maximized.x(), m_maximized.y()});
    const QString normalPos =
        joined({normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()});
    ini.setValue(name, flagsKey, QString::number(currentFlags()));
    ini.setValue(name, showCmdKey, QString::number(minimized ? showMinimized : maximized ? showMaximized : showNormal));
    ini.setValue(name, pixelsKey, QString::number(pixelsPerInch()));
    ini.setValue(name, minMaxKey, minMax);
    ini.setValue(name, minMaxKey + suffix, minMax);
    ini.setValue(name, normalKey, normalPos);
    ini.setValue(name, normalKey + suffix, normalPos);
}

// Remembers the frame's normal rectangle and its minimized position as they
// change, since a minimized or maximized frame no longer shows them. A frame
// takes its new state before its new geometry.
void FormPlacement::track()
{
    const QWidget* frame = m_frame.data();
    if (!frame)
        return;
    if (isNormal(*frame))
        m_normal = outerRect(*frame);
    else if (frame->windowState().testFlag(Qt::WindowMinimized))
        m_minimized = frame->pos();
}

bool FormPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        save();
    if (watched == m_frame && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        track();
    return QObject::eventFilter(watched, event);
}

} // namespace dbwidgets

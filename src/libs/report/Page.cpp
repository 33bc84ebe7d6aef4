/*
 * Keeps generated pages as compressed byte arrays, stores them in a page file and paints them to
 * PDF. A generation calls begin, then addPage for each page, then finish; addPage encodes a page
 * and page() decodes it again on demand. save writes the stored bytes unchanged after a header
 * with the format, and load checks that header and decodes each page once before it accepts the
 * file. Font indexes in the pages refer to m_format, so format and pages must change together.
 */
#include "Page.h"

#include "PagePainter.h"
#include "ReportError.h"

#include <QDataStream>
#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

constexpr quint32 pageFileMagic = 0x54525047; // "TRPG"
constexpr quint16 pageFileVersion = 1;
constexpr qint32 largestPageCount = 10'000'000;

// decode reads the same fields in the same order and widths, so a change here needs one there and
// a new pageFileVersion, because these bytes go into the file as they are.
QByteArray encode(const Page& page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(page.items.size());
    for (const PageItem& item : page.items)
        out << quint8(item.kind) << item.font << item.left << item.top << item.width << item.height << item.text;
    return qCompress(bytes);
}

// Reads a page back; false when the bytes are not a page of `format`.
bool decode(const QByteArray& stored, const PageFormat& format, Page& page)
{
    const QByteArray bytes = qUncompress(stored);
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    // An item takes at least 23 bytes, so a count above the byte total cannot be true; refusing it
    // here keeps a damaged count from causing a huge resize.
    if (in.status() != QDataStream::Ok || count > quint32(bytes.size()))
        return false;
    page.items.resize(count);
    for (PageItem& item : page.items) {
        quint8 kind = 0;
        in >> kind >> item.font >> item.left >> item.top >> item.width >> item.height >> item.text;
        if (kind > quint8(PageItem::Kind::Rule))
            return false;
        item.kind = PageItem::Kind(kind);
        // PagePainter looks fonts up by this index: with 3 fonts, 0 to 2 pass and 3 is refused.
        // Rules use no font, so theirs is not checked.
        if (item.kind == PageItem::Kind::Text && item.font >= format.fonts.size())
            return false;
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

QDataStream& operator<<(QDataStream& out, const PageSetup& paper)
{
    return out << qint32(paper.paperWidth) << qint32(paper.paperHeight) << qint32(paper.leftMargin)
               << qint32(paper.topMargin) << qint32(paper.rightMargin) << qint32(paper.bottomMargin);
}

QDataStream& operator>>(QDataStream& in, PageSetup& paper)
{
    qint32 values[6] = {};
    for (qint32& value : values)
        in >> value;
    paper = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return in;
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
{
}

void Document::begin(const PageFormat& format)
{
    m_format = format;
    m_pages.clear();
}

void Document::addPage(Page page)
{
    m_pages.push_back(encode(page));
    // Emitted after the page is stored, so a slot can call page() with this index at once.
    Q_EMIT pageAdded(pageCount() - 1);
}

void Document::finish()
{
    Q_EMIT finished();
}

Page Document::page(int index) const
{
    Page page;
    // at() throws std::out_of_range for an index outside the pages; a negative one becomes a huge
    // size_t and throws too.
    decode(m_pages.at(size_t(index)), m_format, page);
    return page;
}

void Document::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << pageFileMagic << pageFileVersion << qint32(m_format.unitsPerMillimetre) << m_format.paper
        << quint16(m_format.fonts.size());
    for (const Font& font : m_format.fonts)
        out << font.family << font.pointSize << font.bold;
    out << qint32(m_pages.size());
    for (const QByteArray& page : m_pages)
        out << page;
    // QSaveFile replaces the target only in commit, so a failure leaves an earlier file as it was.
    // The stream is tested first so that commit is not reached after a failed write.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw ReportError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

std::unique_ptr<Document> Document::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const auto notPages = [&path] {
        return ReportError(QStringLiteral("\"%1\" is not a file of report pages").arg(path));
    };
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != pageFileMagic || version != pageFileVersion)
        throw notPages();
    PageFormat format;
    qint32 units = 0;
    quint16 fontCount = 0;
    in >> units >> format.paper >> fontCount;
    format.unitsPerMillimetre = units;
    format.fonts.resize(fontCount);
    for (Font& font : format.fonts)
        in >> font.family >> font.pointSize >> font.bold;
    qint32 pageCount = 0;
    in >> pageCount;
    // A failed read stays in the stream's status, so one test covers all the header reads above.
    // Units must be positive because sizes are divided by them.
    if (in.status() != QDataStream::Ok || units <= 0 || format.paper.paperWidth <= 0 || format.paper.paperHeight <= 0
        || pageCount < 0 || pageCount > largestPageCount)
        throw notPages();
    auto document = std::make_unique<Document>();
    document->m_format = std::move(format);
    document->m_pages.reserve(size_t(pageCount));
    for (qint32 i = 0; i < pageCount; ++i) {
        QByteArray stored;
        in >> stored;
        Page page;
        if (in.status() != QDataStream::Ok || !decode(stored, document->m_format, page))
            throw notPages();
        document->m_pages.push_back(std::move(stored));
    }
    if (!in.atEnd())
        throw notPages();
    return document;
}

void Document::writePdf(const QString& path, const QString& title) const
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    DeviceSink sink(writer);
    sink.begin(m_format);
    for (int i = 0; i < pageCount(); ++i)
        sink.addPage(page(i));
    sink.finish();
}

} // namespace report

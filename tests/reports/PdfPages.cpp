#include "PdfPages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

namespace pdfpages {

namespace {

constexpr double mmPerPoint = 25.4 / 72.0;
// A blank in Arial 10 pt is 0.98 mm wide; the gap between two elements is wider.
constexpr double blankWidth = 1.2;

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return process.readAllStandardOutput();
}

double mm(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toDouble() * mmPerPoint;
}

} // namespace

QList<Page> readWords(const QString& pdfFile)
{
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")}));
    QList<Page> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(Page());
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QRectF box(QPointF(mm(attributes, "xMin"), mm(attributes, "yMin")),
                             QPointF(mm(attributes, "xMax"), mm(attributes, "yMax")));
            pages.last().append({xml.readElementText(), box});
        }
    }
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return pages;
}

QString phraseAt(const Page& page, double left, double top, double tolerance)
{
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QRectF& box = page[i].box;
        if (std::abs(box.left() - left) > tolerance || std::abs(box.top() - top) > tolerance)
            continue;
        QString phrase = page[i].text;
        QRectF last = box;
        for (qsizetype next = i + 1; next < page.size(); ++next) {
            const QRectF& following = page[next].box;
            if (std::abs(following.top() - last.top()) > 0.01 || following.left() < last.right()
                || following.left() - last.right() > blankWidth)
                break;
            phrase += u' ' + page[next].text;
            last = following;
        }
        return phrase;
    }
    return {};
}

QString textWithin(const Page& page, const QRectF& mm)
{
    QStringList words;
    for (const Word& word : page)
        if (word.box.intersects(mm))
            words << word.text;
    return words.join(u' ');
}

QImage renderPage(const QString& pdfFile, int number)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    const QString page = QString::number(number);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                     QStringLiteral("-f"), page, QStringLiteral("-l"), page, QStringLiteral("-singlefile"),
                                     pdfFile, prefix});
    QImage image(prefix + QStringLiteral(".pgm"));
    if (image.isNull())
        throw std::runtime_error("pdftoppm wrote no picture");
    return image;
}

} // namespace pdfpages

/*
 * Runs poppler's command-line tools as child processes and turns what they produce into data.
 * readWords parses the markup pdftotext writes to standard output, and renderPage loads the
 * picture pdftoppm leaves in a temporary folder. phraseAt and textWithin then work on a page's
 * word list alone. A tool that fails, or output that doesn't parse, ends in a std::runtime_error
 * and not in an empty result.
 */
#include "PdfPages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pdfpages {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so an A4 width of 595 points becomes about 210 mm.
constexpr double mmPerPoint = 25.4 / 72.0;
// A blank in Arial 10 pt is 0.98 mm wide; the gap between two elements is wider.
constexpr double blankWidth = 1.2;

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also true when the program could not be started or runs longer than 60 seconds. The exit
    // code means something only after a normal exit, so the exit status is tested before it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return process.readAllStandardOutput();
}

double mm(const QXmlStreamAttributes& attributes, const char* name)
{
    // An absent or unreadable attribute gives 0.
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
            // readElementText moves the reader on to the word's end tag, so the box is computed
            // from the attributes before it.
            pages.last().append({xml.readElementText(), box});
        }
    }
    // Malformed input also makes atEnd() true, so only this test tells a broken document from a
    // finished one.
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return pages;
}

QString phraseAt(const Page& page, double left, double top, qsizetype words, double tolerance)
{
    const auto start = std::find_if(page.begin(), page.end(), [&](const Word& word) {
        return std::abs(word.box.left() - left) <= tolerance && std::abs(word.box.top() - top) <= tolerance;
    });
    if (start == page.end())
        return {};
    // pdftotext lists a line's words in no fixed order: follow them by position.
    QList<Word> line;
    // The strict comparison leaves out the start word itself and whatever stands to its left.
    for (const Word& word : page)
        if (std::abs(word.box.top() - start->box.top()) < 0.01 && word.box.left() > start->box.left())
            line.append(word);
    std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    QString phrase = start->text;
    double right = start->box.right();
    // The start word already counts as one, hence words - 1. After a word ending at 30.0 mm, one
    // starting at 30.98 joins the phrase, while one at 31.5 ends it.
    for (qsizetype next = 0; next < words - 1 && next < line.size(); ++next) {
        if (line[next].box.left() - right > blankWidth)
            break;
        phrase += u' ' + line[next].text;
        right = line[next].box.right();
    }
    return phrase;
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
    // With -singlefile the output name gets no page number, so the picture is known to be prefix +
    // ".pgm".
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                     QStringLiteral("-f"), page, QStringLiteral("-l"), page, QStringLiteral("-singlefile"),
                                     pdfFile, prefix});
    QImage image(prefix + QStringLiteral(".pgm"));
    if (image.isNull())
        throw std::runtime_error("pdftoppm wrote no picture");
    return image;
}

} // namespace pdfpages

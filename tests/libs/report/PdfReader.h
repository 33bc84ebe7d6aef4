/*
 * Gives tests the content of a finished PDF as words with positions, a page count or a grey page
 * image. Each reader starts one command through run(), which waits for it and ends the test
 * program on failure, so callers have no error to check. The commands are given by name and must
 * be on the search path.
 */
#pragma once

// Reads a PDF back through poppler's command-line tools.

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace reporttest {

struct Word {
    int page = 0; // from 1
    QString text;
    double left = 0; // millimetres from the paper's corner
    double top = 0;
};

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false for a program that could not be started, so a missing
    // tool ends here too.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every word of every page with its box, from pdftotext -bbox.
inline QList<Word> words(const QString& pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pageStart(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> result;
    int page = 0;
    for (const QString& line : html.split(u'\n')) {
        if (line.contains(pageStart))
            ++page;
        // Coordinates arrive in points, 72 to the inch of 25.4 mm: xMin 144 becomes 144 * 25.4 /
        // 72 = 50.8 mm.
        const auto match = word.match(line);
        if (match.hasMatch())
            result << Word{page, match.captured(3).replace(QLatin1String("&amp;"), QLatin1String("&")),
                           match.captured(1).toDouble() * 25.4 / 72, match.captured(2).toDouble() * 25.4 / 72};
    }
    return result;
}

inline int pageCount(const QString& pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    // Without a match the captured text is empty and the result is 0.
    return pages.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// Page `page` (from 1) in grey at 254 dpi: a pixel is a tenth of a millimetre.
inline QImage grey(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the output is the prefix plus ".pgm", with no page number in the name. The
    // image is loaded before the folder is removed on return.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

} // namespace reporttest

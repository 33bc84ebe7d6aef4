#pragma once

// What a PDF shows, read back with poppler's tools: the words of each page
// with their boxes in millimetres from the page's top-left corner, and a
// page as a grey picture of 10 pixels per millimetre.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace pdfpages {

struct Word {
    QString text;
    QRectF box; // in mm
};

using Page = QList<Word>;

// Every page of `pdfFile`, by `pdftotext -bbox`.
QList<Page> readWords(const QString& pdfFile);

// The text of `words` words that starts within `tolerance` mm of (left,
// top): the word there and those that follow it on its line, a blank apart;
// empty when no word starts there.
QString phraseAt(const Page& page, double left, double top, qsizetype words, double tolerance = 0.5);

// The words that overlap the rectangle, in reading order, joined by blanks.
QString textWithin(const Page& page, const QRectF& mm);

// Page `number` (from 1) rendered by `pdftoppm -r 254 -gray`.
QImage renderPage(const QString& pdfFile, int number);

} // namespace pdfpages

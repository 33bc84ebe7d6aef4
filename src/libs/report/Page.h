#pragma once

#include "Definition.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QDataStream;

namespace report {

// One thing drawn on a page, placed from the paper's top-left corner in the
// units of its document (hundredths of a millimetre when generated).
struct PageItem {
    enum class Kind : quint8 { Text, Rule };
    Kind kind = Kind::Text;
    quint16 font = 0; // an index into the document's fonts, for texts
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0; // rules only: texts are as wide as they print
    qint32 height = 0;
    QString text;

    bool operator==(const PageItem&) const = default;
};

struct Page {
    std::vector<PageItem> items;
};

// What a page is painted with: the fonts its texts name, the paper, and how
// many units make a millimetre.
struct PageFormat {
    std::vector<Font> fonts;
    PageSetup paper;
    int unitsPerMillimetre = 100;
};

// Where a generation sends its pages as it makes them.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void begin(const PageFormat& format) = 0;
    virtual void addPage(Page page) = 0;
    // After the last page of a run that went to the end.
    virtual void finish() = 0;
};

// Generated pages held in memory, each compressed until it is painted.
class Document : public QObject, public PageSink {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);

    void begin(const PageFormat& format) override;
    void addPage(Page page) override;
    void finish() override;

    const PageFormat& format() const { return m_format; }
    int pageCount() const { return int(m_pages.size()); }
    // The page at `index` (from 0), expanded.
    Page page(int index) const;

    // The document's own page file, read back by load; failures throw.
    void save(const QString& path) const;
    static std::unique_ptr<Document> load(const QString& path);
    // Every page to a PDF file, A4, the paper's corner as origin.
    void writePdf(const QString& path, const QString& title) const;

Q_SIGNALS:
    void pageAdded(int index);
    void finished();

private:
    PageFormat m_format;
    std::vector<QByteArray> m_pages;
};

} // namespace report

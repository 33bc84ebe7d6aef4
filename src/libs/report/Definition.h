#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace dataset {
class Table;
}

namespace report {

// Lengths of a report definition are millimetres; they are kept in
// hundredths of a millimetre, the unit pages are recorded in.
int hundredths(double millimetres);

// A font as a report names it. Arial is drawn with Liberation Sans (the same
// metrics); any other family with the face the system gives for that name.
struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;

    static Font bold10() { return {QStringLiteral("Arial"), 10, true}; }
    bool operator==(const Font&) const = default;
};

// One printable element on a band, placed by its left and top edge in
// millimetres from the band's top-left corner. Text elements are one line,
// 4.50 mm high, left-justified, as wide as their text, on white.
class Element {
public:
    enum class Kind { Label, DataField, DateTime, HorizontalRule };

    // A fixed caption, bold Arial 10 pt unless told otherwise.
    static Element label(QString name, QString caption, double left, double top, Font font = Font::bold10());
    // The display text of `fieldName` of `table`'s current record; without a
    // font of its own it prints in the report's font.
    static Element dataField(QString name, dataset::Table& table, QString fieldName, double left, double top,
                             std::optional<Font> font = std::nullopt);
    // The moment the band prints: short date, a blank and the long time
    // (the time left out at exactly midnight).
    static Element dateTime(QString name, double left, double top, Font font = Font::bold10());
    // A thin solid black line across the box's width at its vertical middle.
    static Element horizontalRule(QString name, double left, double top, double width, double height);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    int left() const { return m_left; }
    int top() const { return m_top; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const QString& caption() const { return m_caption; }
    dataset::Table* table() const { return m_table; }
    const QString& fieldName() const { return m_fieldName; }
    const std::optional<Font>& font() const { return m_font; }

    static constexpr int textHeight = 450;

private:
    Element(Kind kind, QString name, double left, double top);

    Kind m_kind;
    QString m_name;
    int m_left;
    int m_top;
    int m_width = 0;
    int m_height = textHeight;
    QString m_caption;
    dataset::Table* m_table = nullptr;
    QString m_fieldName;
    std::optional<Font> m_font;
};

// A band spans the width between the margins; its elements print in the
// order they were added, a later one over an earlier one.
class Band {
public:
    enum class Type { PageHeader, Detail };

    Band() = default;
    Band(QString name, Type type, double height);

    Band& add(Element element);

    const QString& name() const { return m_name; }
    Type type() const { return m_type; }
    int height() const { return m_height; }
    const std::vector<Element>& elements() const { return m_elements; }
    const Element* element(const QString& name) const;

private:
    QString m_name;
    Type m_type = Type::Detail;
    int m_height = 0;
    std::vector<Element> m_elements;
};

// The paper: A4 portrait with 10 mm margins on every side.
struct PageSetup {
    int paperWidth = 21000;
    int paperHeight = 29700;
    int leftMargin = 1000;
    int topMargin = 1000;
    int rightMargin = 1000;
    int bottomMargin = 1000;

    int bodyHeight() const { return paperHeight - topMargin - bottomMargin; }
    int bodyWidth() const { return paperWidth - leftMargin - rightMargin; }
};

} // namespace report

/*
 * Builds the elements and bands of a report definition, turning millimetres into whole hundredths
 * on the way in. Each factory function fills just the members its kind of element uses and leaves
 * the rest at their defaults.
 */
#include "Definition.h"

#include <QtMath>

namespace report {

int hundredths(double millimetres)
{
    // Rounds rather than truncates: 4.35 * 100.0 comes out slightly below 435 in floating point
    // and would be cut to 434.
    return qRound(millimetres * 100.0);
}

Element::Element(Kind kind, QString name, double left, double top)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_left(hundredths(left))
    , m_top(hundredths(top))
{
}

Element Element::label(QString name, QString caption, double left, double top, Font font)
{
    Element element(Kind::Label, std::move(name), left, top);
    element.m_caption = std::move(caption);
    element.m_font = std::move(font);
    return element;
}

Element Element::dataField(QString name, dataset::Table& table, QString fieldName, double left, double top,
                           std::optional<Font> font)
{
    Element element(Kind::DataField, std::move(name), left, top);
    // Only the address is kept, so the table must outlive the element and its copies.
    element.m_table = &table;
    element.m_fieldName = std::move(fieldName);
    element.m_font = std::move(font);
    return element;
}

Element Element::dateTime(QString name, double left, double top, Font font)
{
    Element element(Kind::DateTime, std::move(name), left, top);
    element.m_font = std::move(font);
    return element;
}

Element Element::horizontalRule(QString name, double left, double top, double width, double height)
{
    Element element(Kind::HorizontalRule, std::move(name), left, top);
    element.m_width = hundredths(width);
    element.m_height = hundredths(height);
    return element;
}

Band::Band(QString name, Type type, double height)
    : m_name(std::move(name))
    , m_type(type)
    , m_height(hundredths(height))
{
}

Band& Band::add(Element element)
{
    m_elements.push_back(std::move(element));
    return *this;
}

const Element* Band::element(const QString& name) const
{
    // The first of several equal names is returned. The pointer leads into the vector, so a later
    // add() can leave it dangling.
    for (const Element& element : m_elements)
        if (element.name() == name)
            return &element;
    return nullptr;
}

} // namespace report

#pragma once

#include <initializer_list>
#include <vector>

namespace reports {

// The face of a detail band's data field; captions are always bold Arial.
enum class FieldFace { Arial, MsSansSerif };

// One line of a detail band: a caption and the data field that follows it,
// each placed by its left and top edge in millimetres from the band's corner.
// A line without a caption holds only its field.
struct DetailLine {
    const char* caption; // UTF-8; none for a lone field
    double captionLeft;
    double captionTop;
    const char* field; // of the report's table
    double fieldLeft;
    double fieldTop;
    FieldFace fieldFace = FieldFace::Arial;
};

// What tells one of the nine reports from another; the frame gives the rest.
struct ReportDefinition {
    const char* table; // of the data module, walked in its current order
    const char* reportTitle;
    const char* heading;
    double dateTimeLeft; // in the page header
    double detailHeight;
    std::vector<DetailLine> lines;
};

// Where the date and time stands in the page header of all but the library report.
inline constexpr double usualDateTimeLeft = 158.75;

// A caption and its field on one line, at the same top.
constexpr DetailLine line(const char* caption, double captionLeft, double top, const char* field, double fieldLeft,
                          FieldFace face = FieldFace::Arial)
{
    return {caption, captionLeft, top, field, fieldLeft, top, face};
}

} // namespace reports

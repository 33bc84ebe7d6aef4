/*
 * Orders UTF-8 texts for SQLite, first by folded letters and then, when these are equal, by their
 * bytes. Comparison and probe share one table built at compile time, so a probe lands where the
 * index order expects it. Changing the table changes that order, and indexes already written would
 * no longer fit it.
 */
#include "Collation_p.h"

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace dataset {

namespace {

constexpr char32_t foldedRangeEnd = 0x180; // Basic Latin to Latin Extended-A

// Each entry is the letter's unaccented capital; every entry is <= its index,
// which makes foldProbe the smallest text of its class.
constexpr std::array<char16_t, foldedRangeEnd> makeFoldTable()
{
    std::array<char16_t, foldedRangeEnd> table{};
    for (char32_t c = 0; c < foldedRangeEnd; ++c)
        table[c] = char16_t(c);
    for (char32_t c = u'a'; c <= u'z'; ++c)
        table[c] = char16_t(c - u'a' + u'A');

    struct Group {
        char16_t base;
        const char16_t* members;
    };
    constexpr Group groups[] = {
        {u'A', u"ÀÁÂÃÄÅàáâãäåĀāĂăĄą"},
        {u'C', u"ÇçĆćĈĉĊċČč"},
        {u'D', u"ÐðĎďĐđ"},
        {u'E', u"ÈÉÊËèéêëĒēĔĕĖėĘęĚě"},
        {u'G', u"ĜĝĞğĠġĢģ"},
        {u'H', u"ĤĥĦħ"},
        {u'I', u"ÌÍÎÏìíîïĨĩĪīĬĭĮįİı"},
        {u'J', u"Ĵĵ"},
        {u'K', u"Ķķ"},
        {u'L', u"ĹĺĻļĽľĿŀŁł"},
        {u'N', u"ÑñŃńŅņŇň"},
        {u'O', u"ÒÓÔÕÖØòóôõöøŌōŎŏŐő"},
        {u'R', u"ŔŕŖŗŘř"},
        {u'S', u"ŚśŜŝŞşŠš"},
        {u'T', u"ŢţŤťŦŧ"},
        {u'U', u"ÙÚÛÜùúûüŨũŪūŬŭŮůŰűŲų"},
        {u'W', u"Ŵŵ"},
        {u'Y', u"ÝýÿŶŷŸ"},
        {u'Z', u"ŹźŻżŽž"},
        {u'Æ', u"æ"},
        {u'Þ', u"þ"},
        {u'Ĳ', u"ĳ"},
        {u'Œ', u"œ"},
    };
    // Members are mapped straight to the capital, "é" to E and not to "e", because fold makes a
    // single lookup and follows no chain.
    for (const Group& group : groups)
        for (const char16_t* member = group.members; *member; ++member)
            table[*member] = group.base;
    return table;
}

constexpr auto foldTable = makeFoldTable();

constexpr char32_t fold(char32_t c)
{
    // From U+0180 up nothing is folded, so Greek and Cyrillic letters still differ by case at the
    // first step.
    return c < foldedRangeEnd ? foldTable[c] : c;
}

// Decodes one code point and advances; a malformed byte stands for itself.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    // Needs p < end. For "é", bytes C3 A9, extra is 1: C3 & 1F gives 3, and 3 << 6 | 29 gives E9.
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || end - p < extra)
        return lead;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // p has moved past the lead byte alone, so the next call starts at the byte after it.
        if ((p[i] & 0xC0) != 0x80)
            return lead;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

int sqliteFoldCompare(void*, int leftSize, const void* left, int rightSize, const void* right)
{
    return foldCompare(static_cast<const char*>(left), leftSize, static_cast<const char*>(right), rightSize);
}

} // namespace

int foldCompare(const char* left, int leftSize, const char* right, int rightSize)
{
    auto l = reinterpret_cast<const unsigned char*>(left);
    auto r = reinterpret_cast<const unsigned char*>(right);
    const auto* const lEnd = l + leftSize;
    const auto* const rEnd = r + rightSize;
    while (l < lEnd && r < rEnd) {
        const char32_t a = fold(nextCodePoint(l, lEnd));
        const char32_t b = fold(nextCodePoint(r, rEnd));
        if (a != b)
            return a < b ? -1 : 1;
    }
    // One text has run out with all letters equal so far; the shorter one goes first.
    if (l < lEnd)
        return 1;
    if (r < rEnd)
        return -1;
    // Equal when folded: UTF-8 byte order is code point order.
    const int common = std::min(leftSize, rightSize);
    if (const int c = std::memcmp(left, right, size_t(common)))
        return c;
    return leftSize - rightSize;
}

QString foldProbe(const QString& text)
{
    QString probe = text;
    // Surrogates lie above the table and pass unchanged, so working by UTF-16 units is enough.
    for (QChar& c : probe)
        c = QChar(char16_t(fold(c.unicode())));
    return probe;
}

void registerFoldCollation(sqlite3* db)
{
    // SQLITE_UTF8 has SQLite pass both texts as UTF-8, which foldCompare needs.
    sqlite3_create_collation_v2(db, foldCollationName, SQLITE_UTF8, nullptr, sqliteFoldCompare, nullptr);
}

} // namespace dataset

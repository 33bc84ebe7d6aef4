#pragma once

// Books for the search windows' tests, added to the sample folder (which
// holds "Vidas Secas", "Dom Casmurro" and "Iracema", blank but for titles).

#include <DataFolder.h>

#include <QString>

namespace searchbooks {

inline QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct Book {
    const char* title;
    const char* author;
    const char* location;
    const char* style;
    const char* comment;
    int onLoan; // 1 true, 0 false, -1 blank
};

// In title order (accents aside): Alfa, Beta, Delta, Dom Casmurro, Épsilon,
// Eta, Gama, Iracema, Teta, Vidas Secas, Zeta.
inline const Book books[] = {
    {"Gama", "Carlos Drummond", "C-03", "Poesia", "CASA VELHA", 0},
    {"Alfa", "Machado de Assis", "B-02", "Romance", "Uma casa no campo", 1},
    {"Zeta", "José de Alencar", "A-01", "Conto", "uma cama larga", -1},
    {"Beta", "Ariano Suassuna", "D-01", "Teatro", "Casa Grande", 0},
    {"Delta", "Graciliano Ramos", "A-02", "Romance", "Édipo rei", 1},
    {"Épsilon", "Clarice Lispector", "E-01", "Conto", "édito real", 0},
    {"Eta", "Cecília Meireles", "C-01", "Poesia", "", 0},
    {"Teta", "Jorge Amado", "B-01", "Romance", "amar é", 0},
};

inline void addBooks(datafolder::DataFolder& folder)
{
    QList<QVariantList> rows;
    for (const Book& book : books) {
        datafolder::Values values{{text("Título"), text(book.title)},
            {QStringLiteral("NomeAutor"), text(book.author)}, {QStringLiteral("Localizacao"), text(book.location)},
            {QStringLiteral("NomeEstilo"), text(book.style)}, {QStringLiteral("Comentarios"), text(book.comment)}};
        if (book.onLoan >= 0)
            values.insert(QStringLiteral("Retirada"), book.onLoan == 1);
        rows << datafolder::record(QStringLiteral("Livro"), values);
    }
    folder.files.append(QStringLiteral("Livro.DB"), rows);
}

} // namespace searchbooks

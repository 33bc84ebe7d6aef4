// tomaril-tabelas [--exemplo] PASTA
//
// Creates the six table files of an empty data folder; with --exemplo fills
// them with a small sample library. Never touches a folder that already
// holds one of the six files.

#include <data/TableDefinitions.h>

#include <dataset/Errors.h>
#include <dataset/Schema.h>
#include <dataset/Table.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// Turns this file's literals, many of them accented, into QString as UTF-8. Field names such as
// "Título" go through it too, and must match the schema's spelling.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Qt::endl adds the line's only newline and flushes, so the text is out before the temporary
// stream ends.
void say(FILE* stream, const QString& line)
{
    QTextStream(stream) << line << Qt::endl;
}

// Filled by position in the list below, so the order of the members is the order of the values
// there. An absent e-mail is an empty string, not a null pointer.
struct Borrower {
    const char* nome;
    const char* endereco;
    const char* bairro;
    const char* cidade;
    const char* uf;
    const char* cep;
    QDate nascimento;
    QDate cadastro;
    const char* telefone;
    const char* email;
};

// The author and the style are given by name. The style must be spelled as in the styles list:
// fillSample looks up its code by that name, and an unknown one would be stored as code 0.
struct Book {
    const char* titulo;
    const char* autor;
    const char* estilo;
    const char* editora;
    const char* localizacao;
    QDate aquisicao;
    const char* comentarios;
};

// Each birth date comes before the registration date and each cep has five digits, a hyphen and
// three digits; the tests check both, and that there are 10 to 15 borrowers.
const Borrower borrowers[] = {
    {"Ana Paula Ferreira", "Rua das Acácias, 215", "Jardim Botânico", "Curitiba", "PR", "80210-170", {1985, 3, 14},
     {2019, 2, 4}, "(41) 3362-4410", "ana.ferreira@example.com"},
    {"Bruno Henrique Souza", "Avenida Sete de Setembro, 1830", "Centro", "Curitiba", "PR", "80060-070", {1992, 11, 2},
     {2019, 2, 11}, "(41) 3224-9087", "bruno.souza@example.com"},
    {"Carla Regina Oliveira", "Rua Mateus Leme, 402", "São Francisco", "Curitiba", "PR", "80510-190", {1978, 7, 23},
     {2019, 3, 1}, "(41) 3338-1275", ""},
    {"Daniel Costa Ribeiro", "Rua Padre Anchieta, 1120", "Bigorrilho", "Curitiba", "PR", "80730-000", {2001, 1, 30},
     {2019, 4, 15}, "(41) 3015-6632", "daniel.ribeiro@example.com"},
    {"Eduarda Lima Santos", "Rua XV de Novembro, 88", "Centro", "Curitiba", "PR", "80020-310", {1996, 5, 9},
     {2019, 6, 3}, "(41) 3233-0451", "eduarda.santos@example.com"},
    {"Fernando Almeida Rocha", "Rua Brigadeiro Franco, 2570", "Rebouças", "Curitiba", "PR", "80250-030", {1969, 9, 17},
     {2019, 8, 20}, "(41) 3342-7719", ""},
    {"Gabriela Martins Pereira", "Rua Itupava, 735", "Alto da XV", "Curitiba", "PR", "80040-000", {1988, 12, 5},
     {2020, 1, 13}, "(41) 3264-3308", "gabriela.pereira@example.com"},
    {"Heitor Gomes Carvalho", "Rua Marechal Deodoro, 960", "Centro", "Curitiba", "PR", "80010-010", {2004, 4, 21},
     {2020, 3, 2}, "(41) 3322-5146", ""},
    {"Isabela Nunes Barbosa", "Rua Bom Jesus, 311", "Juvevê", "Curitiba", "PR", "80035-010", {1999, 8, 11},
     {2020, 7, 27}, "(41) 3253-8820", "isabela.barbosa@example.com"},
    {"João Victor Araújo", "Avenida Iguaçu, 2044", "Água Verde", "Curitiba", "PR", "80240-030", {1983, 2, 28},
     {2021, 5, 10}, "(41) 3243-1967", "joao.araujo@example.com"},
    {"Larissa Teixeira Dias", "Rua Chile, 1455", "Rebouças", "Curitiba", "PR", "80220-181", {1975, 10, 19},
     {2021, 9, 6}, "(41) 3332-0784", ""},
    {"Marcos Vinícius Moreira", "Rua Rio Grande do Sul, 88", "Água Verde", "Curitiba", "PR", "80620-080", {1990, 6, 3},
     {2022, 2, 14}, "(41) 3029-4573", "marcos.moreira@example.com"},
};

// Each style needs at least one book below, since the tests compare the styles in use with the
// styles stored.
const char* const styles[] = {"Romance", "Conto", "Poesia", "Crônica", "Teatro", "Ensaio", "Infantojuvenil"};

// The author records come from this list too: 33 books give 22 authors. Names are compared
// exactly, so a second spelling of one author would become a second record.
const Book books[] = {
    {"Dom Casmurro", "Machado de Assis", "Romance", "Companhia das Letras", "A-01", {2019, 1, 21},
     "Bentinho e Capitu; narrado por Dom Casmurro."},
    {"Memórias Póstumas de Brás Cubas", "Machado de Assis", "Romance", "Penguin-Companhia", "A-01", {2019, 1, 21},
     "O defunto autor conta a própria vida."},
    {"Quincas Borba", "Machado de Assis", "Romance", "Ática", "A-01", {2019, 5, 8}, ""},
    {"O Alienista", "Machado de Assis", "Conto", "Ática", "B-01", {2020, 3, 17},
     "Novela sobre a Casa Verde de Itaguaí."},
    {"Iracema", "José de Alencar", "Romance", "Ática", "A-02", {2019, 1, 21}, "Lenda do Ceará."},
    {"O Guarani", "José de Alencar", "Romance", "Ática", "A-02", {2019, 5, 8}, ""},
    {"Senhora", "José de Alencar", "Romance", "Ática", "A-02", {2020, 3, 17}, ""},
    {"O Cortiço", "Aluísio Azevedo", "Romance", "Ática", "A-03", {2019, 5, 8}, "Naturalismo no Rio de Janeiro."},
    {"Triste Fim de Policarpo Quaresma", "Lima Barreto", "Romance", "Penguin-Companhia", "A-03", {2021, 6, 14}, ""},
    {"Macunaíma", "Mário de Andrade", "Romance", "Nova Fronteira", "A-04", {2019, 9, 2}, "O herói sem nenhum caráter."},
    {"Capitães da Areia", "Jorge Amado", "Romance", "Companhia das Letras", "A-05", {2019, 1, 21},
     "Meninos de rua em Salvador."},
    {"Gabriela, Cravo e Canela", "Jorge Amado", "Romance", "Companhia das Letras", "A-05", {2019, 9, 2}, ""},
    {"Dona Flor e Seus Dois Maridos", "Jorge Amado", "Romance", "Companhia das Letras", "A-05", {2021, 6, 14}, ""},
    {"Vidas Secas", "Graciliano Ramos", "Romance", "Record", "A-06", {2019, 1, 21}, "Fabiano, sinha Vitória e Baleia."},
    {"São Bernardo", "Graciliano Ramos", "Romance", "Record", "A-06", {2020, 8, 3}, ""},
    {"O Quinze", "Rachel de Queiroz", "Romance", "José Olympio", "A-06", {2020, 8, 3}, "A seca de 1915 no Ceará."},
    {"Grande Sertão: Veredas", "João Guimarães Rosa", "Romance", "Companhia das Letras", "A-07", {2019, 9, 2},
     "Riobaldo conta sua travessia."},
    {"Sagarana", "João Guimarães Rosa", "Conto", "Nova Fronteira", "B-02", {2021, 6, 14}, ""},
    {"A Hora da Estrela", "Clarice Lispector", "Romance", "Rocco", "A-08", {2019, 9, 2},
     "Macabéa, narrada por Rodrigo S.M."},
    {"Laços de Família", "Clarice Lispector", "Conto", "Rocco", "B-02", {2020, 8, 3}, ""},
    {"Olhai os Lírios do Campo", "Erico Verissimo", "Romance", "Companhia das Letras", "A-08", {2022, 4, 25}, ""},
    {"Alguma Poesia", "Carlos Drummond de Andrade", "Poesia", "Companhia das Letras", "C-01", {2019, 5, 8}, ""},
    {"A Rosa do Povo", "Carlos Drummond de Andrade", "Poesia", "Companhia das Letras", "C-01", {2020, 3, 17}, ""},
    {"Libertinagem", "Manuel Bandeira", "Poesia", "Global", "C-01", {2021, 6, 14}, ""},
    {"Romanceiro da Inconfidência", "Cecília Meireles", "Poesia", "Global", "C-02", {2020, 8, 3}, ""},
    {"Morte e Vida Severina", "João Cabral de Melo Neto", "Poesia", "Alfaguara", "C-02", {2019, 9, 2},
     "Auto de Natal pernambucano."},
    {"Auto da Compadecida", "Ariano Suassuna", "Teatro", "Nova Fronteira", "D-01", {2020, 3, 17},
     "João Grilo e Chicó."},
    {"Vestido de Noiva", "Nelson Rodrigues", "Teatro", "Nova Fronteira", "D-01", {2022, 4, 25}, ""},
    {"Os Sertões", "Euclides da Cunha", "Ensaio", "Ubu", "E-01", {2021, 6, 14}, "A guerra de Canudos."},
    {"Casa-Grande & Senzala", "Gilberto Freyre", "Ensaio", "Global", "E-01", {2022, 4, 25}, ""},
    {"Ai de Ti, Copacabana", "Rubem Braga", "Crônica", "Record", "F-01", {2020, 8, 3}, ""},
    {"Reinações de Narizinho", "Monteiro Lobato", "Infantojuvenil", "Globo", "G-01", {2019, 5, 8},
     "O Sítio do Picapau Amarelo."},
    {"O Menino Maluquinho", "Ziraldo", "Infantojuvenil", "Melhoramentos", "G-01", {2020, 3, 17}, ""},
};

// Keeps one table open for as long as the writer lives and adds records to it. The table file must
// already exist, which run sees to by creating them all before the sample is written.
class TableWriter {
public:
    // The directory and file name are set before open, which needs them to find the file.
    TableWriter(const QString& directory, const tables::TableDefinition& definition)
        : m_table(definition.schema.name)
    {
        m_table.setDirectory(directory);
        m_table.setFileName(definition.fileName);
        m_table.open();
    }

    // Writes one record; returns its auto-increment number, when it has one.
    int add(const QHash<QString, QVariant>& values)
    {
        // Each record is one insert and one post, with the values set in between.
        m_table.insert();
        // A hash has no fixed order, so no value may depend on another being set before it. Fields
        // that are not named keep what insert gave them.
        for (auto it = values.begin(); it != values.end(); ++it)
            m_table.field(it.key()).setValue(it.value());
        m_table.post();
        // Read after post, while the table still stands on the new record. The first
        // auto-increment field decides; a table without one gives 0, which callers that need no
        // number ignore.
        for (const dataset::Field* field : m_table.fields())
            if (field->kind() == dataset::FieldKind::AutoInc)
                return field->asInteger();
        return 0;
    }

private:
    dataset::Table m_table;
};

// What fillSample wrote, for the closing message. The single library record is not counted.
struct SampleCounts {
    int borrowers = 0;
    int authors = 0;
    int styles = 0;
    int books = 0;
};

// Fills the table files, which must exist and be empty. Styles come before books, because a book
// stores the number its style received. Errors are not caught here: they pass to run, which
// removes the files again.
SampleCounts fillSample(const QString& directory)
{
    TableWriter library(directory, tables::mainTable(text("Biblioteca")));
    // One record describes the library itself. Field names follow each table's own spelling: the
    // postal code is "CEP" here and "Cep" in Cliente.
    library.add({{text("Nome"), text("Biblioteca Comunitária Monteiro Lobato")},
                 {text("Endereco"), text("Rua Desembargador Motta, 1450")},
                 {text("Bairro"), text("Mercês")},
                 {text("Cidade"), text("Curitiba")},
                 {text("UF"), text("PR")},
                 {text("CEP"), text("80430-200")}});

    SampleCounts counts;
    TableWriter clients(directory, tables::mainTable(text("Cliente")));
    // Contador starts at 0 for each borrower, as it does for each book, since the sample holds no
    // loans.
    for (const Borrower& b : borrowers) {
        clients.add({{text("Nome"), text(b.nome)},
                     {text("Endereco"), text(b.endereco)},
                     {text("Bairro"), text(b.bairro)},
                     {text("Cidade"), text(b.cidade)},
                     {text("UF"), text(b.uf)},
                     {text("Cep"), text(b.cep)},
                     {text("Nascimento"), b.nascimento},
                     {text("Cadastro"), b.cadastro},
                     {text("Telefone"), text(b.telefone)},
                     {text("E-mail"), text(b.email)},
                     {text("Contador"), 0}});
        ++counts.borrowers;
    }

    TableWriter styleTable(directory, tables::mainTable(text("Estilo")));
    // Remembers the number each style was given, by name, for the books written further down.
    QHash<QString, int> styleCodes;
    for (const char* style : styles) {
        // The number is known only once the record is stored. If "Romance" receives 1, the map
        // holds 1 for it, and "Dom Casmurro" is later written with CEstilo "1".
        styleCodes.insert(text(style), styleTable.add({{text("Estilo"), text(style)}}));
        ++counts.styles;
    }

    TableWriter authorTable(directory, tables::mainTable(text("Autor")));
    QStringList authors;
    for (const Book& book : books) {
        // One record for each author, in order of first appearance: the first four books share an
        // author, so only the first of them adds one.
        if (!authors.contains(text(book.autor))) {
            authors << text(book.autor);
            authorTable.add({{text("Autor"), text(book.autor)}});
        }
    }
    // Taken from the list of distinct names, so it equals the number of records added.
    counts.authors = int(authors.size());

    TableWriter bookTable(directory, tables::mainTable(text("Livro")));
    for (const Book& book : books) {
        // The style goes in twice, as its number written as text in CEstilo and as its name in
        // NomeEstilo, while the author is stored by name alone. No book starts out as lent.
        bookTable.add({{text("Título"), text(book.titulo)},
                       {text("CEstilo"), QString::number(styleCodes.value(text(book.estilo)))},
                       {text("Aquisicao"), book.aquisicao},
                       {text("Localizacao"), text(book.localizacao)},
                       {text("Comentarios"), text(book.comentarios)},
                       {text("Retirada"), false},
                       {text("NomeAutor"), text(book.autor)},
                       {text("NomeEstilo"), text(book.estilo)},
                       {text("Contador"), 0},
                       {text("Editora"), text(book.editora)}});
        ++counts.books;
    }
    return counts;
}

// Returns the exit code: 0 when the tables were made, 1 when the folder is refused or the work
// fails, 2 for wrong arguments. The order matters: all the checks come before the first change on
// disk, so a refusal leaves the folder as it was.
int run(const QStringList& arguments)
{
    const QString usage = text("Uso: tomaril-tabelas [--exemplo] PASTA");
    QStringList folders = arguments;
    // Removing the option wherever it stands lets it come before or after the folder, and even
    // twice. What remains should be the folder alone.
    const bool sample = folders.removeAll(text("--exemplo")) > 0;
    // A dash in front marks an unknown option, so "--vazio" alone is refused and not taken as a
    // folder name. A folder that does begin with a dash can be given as "./-nome".
    if (folders.size() != 1 || folders.first().startsWith(u'-')) {
        say(stderr, usage);
        return 2;
    }
    // Made absolute so that messages show the full place: "a" given in /tmp/x is reported as
    // /tmp/x/a.
    const QString folder = QFileInfo(folders.first()).absoluteFilePath();
    const QDir directory(folder);

    // A path that does not exist passes, as it is created below; only something other than a
    // folder is refused.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir()) {
        say(stderr, text("Erro: %1 não é uma pasta.").arg(folder));
        return 1;
    }
    // Compared without regard to case, as the backup's masks take them.
    const QStringList entries = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Holds the names as they are on disk, so "livro.db" is reported in that form even if the
    // definition says "Livro.DB". Folders and hidden entries count as well, because the listing
    // includes them. A missing folder lists nothing and so has no conflict.
    QStringList present;
    for (const tables::TableDefinition& definition : tables::mainTables())
        for (const QString& entry : entries)
            if (entry.compare(definition.fileName, Qt::CaseInsensitive) == 0)
                present << entry;
    if (!present.isEmpty()) {
        // The message promises that nothing was created or changed, so this must stay ahead of
        // mkpath and of the table creation.
        say(stderr, text("Erro: a pasta %1 já contém %2. Nenhum arquivo foi criado ou alterado.")
                        .arg(folder, present.join(text(", "))));
        return 1;
    }
    // Creates missing parents too, and succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        say(stderr, text("Erro: não foi possível criar a pasta %1.").arg(folder));
        return 1;
    }

    try {
        // All the files are made before any sample record, since fillSample opens them by name.
        for (const tables::TableDefinition& definition : tables::mainTables())
            dataset::createTableFile(directory.filePath(definition.fileName), definition.schema);
        if (!sample) {
            say(stdout, text("Criadas as seis tabelas vazias em %1.").arg(folder));
            return 0;
        }
        // The writers are local to fillSample, so their tables are destroyed by the time it
        // returns or throws, before the handler below removes the files.
        const SampleCounts counts = fillSample(folder);
        say(stdout, text("Criadas as seis tabelas em %1, com a biblioteca de exemplo: %2 clientes, %3 autores, "
                         "%4 estilos e %5 livros.")
                        .arg(folder)
                        .arg(counts.borrowers)
                        .arg(counts.authors)
                        .arg(counts.styles)
                        .arg(counts.books));
        return 0;
    } catch (const std::exception& failure) {
        // None of the six was there before; half a set would only be refused on the next run.
        for (const tables::TableDefinition& definition : tables::mainTables())
            QFile::remove(directory.filePath(definition.fileName));
        // Reported after the removal, so that the message holds when it is read. For a file that
        // was never reached, QFile::remove merely returns false. The folder itself stays, even if
        // this run made it.
        say(stderr,
            text("Erro: as tabelas não foram criadas em %1: %2").arg(folder, QString::fromUtf8(failure.what())));
        return 1;
    }
}

} // namespace

// The application object has to exist before its arguments are read. No event loop is started, as
// run does its work in one pass and its result becomes the exit code.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's name, so that run can count the arguments: a single folder gives a list
    // of one.
    arguments.removeFirst();
    return run(arguments);
}

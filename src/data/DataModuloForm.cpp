/*
 * Sets up the library's tables and keeps books and borrowers in step with the loans that name
 * them. The constructor binds the field references, joins tables to sources, indexes and handlers,
 * and opens the six main tables last. Posting a loan has two halves: RetiradaBeforePost checks the
 * book and the borrower and keeps their codes in m_verifiedLoan, then RetiradaAfterPost takes that
 * pair to mark the book as lent and raise both counters. A refusal is thrown as Abort once the
 * user has been told, a failure in the second half as DatabaseError.
 */
#include "DataModuloForm.h"

#include "Rotinas.h"

#include <dataset/Errors.h>

#include <QDir>
#include <QRegularExpression>

#include <initializer_list>
#include <utility>

// Set by StartUp only once the constructor has returned, so it is still null while the tables are
// first opened; code that runs then must not go through it.
TDataModulo* DataModulo = nullptr;

namespace {

// The module binds these references before its tables are opened and keeps them for its lifetime,
// so a field must never be replaced in its table.
dataset::Field& fieldOf(const dataset::Table& table, const char* name)
{
    return table.field(QString::fromUtf8(name));
}

// A refusal is thrown, not returned, so it leaves the before-delete handler as an Abort, for which
// the application shows no box.
void confirmDeletion()
{
    if (!Confirma(QStringLiteral("Confirma Exclusão?")))
        throw dataset::Abort();
}

// The notice is shown here, and the silent Abort keeps a second box from following it. As it never
// returns, callers go on without an else.
[[noreturn]] void refuseLoan(const QString& notice)
{
    Mensagem(notice);
    throw dataset::Abort();
}

// A key field holds a code as the pick wrote it: plain decimal digits, no
// sign, blank or leading zero. Anything else names no record.
std::optional<int> plainCode(const QString& keyText)
{
    // At most nine digits, so the largest code, 999999999, fits an int and the conversion can't
    // overflow. "12" gives 12; "012", "+12" and "1234567890" give nothing.
    static const QRegularExpression plain(QStringLiteral("^[1-9][0-9]{0,8}$"));
    if (!plain.match(keyText).hasMatch())
        return std::nullopt;
    return keyText.toInt();
}

// A record still being inserted doesn't count, even with the same code, as it isn't stored yet.
// One being edited does, which lets bringOnto join the edit.
bool standsOn(const dataset::Table& table, const dataset::Field& code, int value)
{
    return table.state() != dataset::Table::State::Insert && !table.isEmpty() && !code.isNull()
        && code.asInteger() == value;
}

// A loan's book or borrower: the table, its code field, the loan's key
// field that names it, and what the user is told when the loan does not.
struct LoanParty {
    // References into the module, so a LoanParty must not outlive it. The handlers build theirs
    // afresh on each call.
    dataset::Table& table;
    dataset::Field& code;
    const dataset::Field& loanKey;
    QString closedNotice;
    QString blankNotice;
    QString unknownNotice; // %1: the key text
    QString lostError; // %1: the code
};

// The values follow the order of LoanParty's members; the four texts have the same type, so
// swapping two would still compile and show the wrong notice.
LoanParty bookOf(TDataModulo& module)
{
    return {module.Livro,
            module.LivroCodigo,
            module.RetiradaClivro,
            QStringLiteral("A tabela de livros não está aberta. A retirada não foi registrada."),
            QStringLiteral("Escolha o livro antes de confirmar a retirada."),
            QStringLiteral("O livro de código \"%1\" não foi encontrado. A retirada não foi registrada."),
            QStringLiteral("A retirada foi registrada, mas o livro de código %1 não foi encontrado "
                           "para ser marcado.")};
}

LoanParty borrowerOf(TDataModulo& module)
{
    return {module.Cliente,
            module.ClienteCcodigo,
            module.RetiradaCCliente,
            QStringLiteral("A tabela de clientes não está aberta. A retirada não foi registrada."),
            QStringLiteral("Escolha o cliente antes de confirmar a retirada."),
            QStringLiteral("O cliente de código \"%1\" não foi encontrado. A retirada não foi registrada."),
            QStringLiteral("A retirada foi registrada, mas o cliente de código %1 não foi encontrado "
                           "para ser contado.")};
}

// The code that the loan's key field names, or the loan is refused.
int namedCode(const LoanParty& party)
{
    // The closed table is ruled out first, so that bringOnto later works on an open one. The key
    // text is then told apart as blank or as no valid code, since the user gets a different notice
    // for each.
    if (!party.table.active())
        refuseLoan(party.closedNotice);
    const QString keyText = party.loanKey.asString();
    if (keyText.isEmpty())
        refuseLoan(party.blankNotice);
    const std::optional<int> code = plainCode(keyText);
    if (!code)
        refuseLoan(party.unknownNotice.arg(keyText));
    return *code;
}

// Moves the party's table onto the record with `code` unless it stands there
// already: a pending edit of that very record is joined, not settled.
bool bringOnto(const LoanParty& party, int code)
{
    // The order of the two tests matters: locate runs only when the table stands elsewhere, as
    // moving would settle a pending edit.
    return standsOn(party.table, party.code, code) || party.table.locate(party.code.name(), code);
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// each table must be declared before the field references taken from it.
TDataModulo::TDataModulo(QObject* parent)
    : QObject(parent)
    , Biblioteca(QStringLiteral("Biblioteca"))
    , DS_Biblioteca(this)
    , Cliente(QStringLiteral("Cliente"))
    , DS_Cliente(this)
    , Livro(QStringLiteral("Livro"))
    , dsLIVRO(this)
    , Autor(QStringLiteral("Autor"))
    , dsAUTOR(this)
    , Estilo(QStringLiteral("Estilo"))
    , dsESTILO(this)
    , Retirada(QStringLiteral("Retirada"))
    , dsRETIRADA(this)
    , LivroP(QStringLiteral("LivroP"))
    , dsLIVROP(this)
    , ClienteP(QStringLiteral("ClienteP"))
    , dsCLIENTEP(this)
    , BibliotecaNome(fieldOf(Biblioteca, "Nome"))
    , BibliotecaEndereco(fieldOf(Biblioteca, "Endereco"))
    , BibliotecaBairro(fieldOf(Biblioteca, "Bairro"))
    , BibliotecaCidade(fieldOf(Biblioteca, "Cidade"))
    , BibliotecaUF(fieldOf(Biblioteca, "UF"))
    , BibliotecaCEP(fieldOf(Biblioteca, "CEP"))
    , ClienteNome(fieldOf(Cliente, "Nome"))
    , ClienteEndereco(fieldOf(Cliente, "Endereco"))
    , ClienteBairro(fieldOf(Cliente, "Bairro"))
    , ClienteCidade(fieldOf(Cliente, "Cidade"))
    , ClienteUF(fieldOf(Cliente, "UF"))
    , ClienteCep(fieldOf(Cliente, "Cep"))
    , ClienteNascimento(fieldOf(Cliente, "Nascimento"))
    , ClienteCadastro(fieldOf(Cliente, "Cadastro"))
    , ClienteTelefone(fieldOf(Cliente, "Telefone"))
    , ClienteFax(fieldOf(Cliente, "Fax"))
    , ClienteCGC(fieldOf(Cliente, "CGC"))
    , ClienteEmail(fieldOf(Cliente, "E-mail"))
    , ClienteCcodigo(fieldOf(Cliente, "Ccodigo"))
    , ClienteContador(fieldOf(Cliente, "Contador"))
    , LivroCAutor(fieldOf(Livro, "CAutor"))
    , LivroTtulo(fieldOf(Livro, "Título"))
    , LivroCEstilo(fieldOf(Livro, "CEstilo"))
    , LivroAquisicao(fieldOf(Livro, "Aquisicao"))
    , LivroLocalizacao(fieldOf(Livro, "Localizacao"))
    , LivroComentarios(fieldOf(Livro, "Comentarios"))
    , LivroCodigo(fieldOf(Livro, "Codigo"))
    , LivroRetirada(fieldOf(Livro, "Retirada"))
    , LivroNomeAutor(fieldOf(Livro, "NomeAutor"))
    , LivroNomeEstilo(fieldOf(Livro, "NomeEstilo"))
    , LivroContador(fieldOf(Livro, "Contador"))
    , LivroTradutor(fieldOf(Livro, "Tradutor"))
    , LivroEditora(fieldOf(Livro, "Editora"))
    , AutorCodigo(fieldOf(Autor, "Codigo"))
    , AutorAutor(fieldOf(Autor, "Autor"))
    , EstiloEstilo(fieldOf(Estilo, "Estilo"))
    , EstiloCodigo(fieldOf(Estilo, "Codigo"))
    , RetiradaCCliente(fieldOf(Retirada, "CCliente"))
    , RetiradaCautor(fieldOf(Retirada, "Cautor"))
    , RetiradaClivro(fieldOf(Retirada, "Clivro"))
    , RetiradaDataRetirada(fieldOf(Retirada, "DataRetirada"))
    , RetiradaDataEntrega(fieldOf(Retirada, "DataEntrega"))
    , RetiradaValor(fieldOf(Retirada, "Valor"))
    , RetiradaRetirada(fieldOf(Retirada, "Retirada"))
    , RetiradaTitulo(fieldOf(Retirada, "Titulo"))
    , RetiradaNome(fieldOf(Retirada, "Nome"))
    , m_dataDirectory(QDir::currentPath())
{
    const std::pair<dataset::DataSource*, const char*> sources[] = {
        {&DS_Biblioteca, "DS_Biblioteca"}, {&DS_Cliente, "DS_Cliente"}, {&dsLIVRO, "dsLIVRO"},
        {&dsAUTOR, "dsAUTOR"},             {&dsESTILO, "dsESTILO"},     {&dsRETIRADA, "dsRETIRADA"},
        {&dsLIVROP, "dsLIVROP"},           {&dsCLIENTEP, "dsCLIENTEP"},
    };
    for (const auto& [source, name] : sources)
        source->setObjectName(QString::fromUtf8(name));

    DS_Biblioteca.setTable(&Biblioteca);
    DS_Biblioteca.setAutoEdit(false);
    Cliente.setIndexName(QStringLiteral("Inome"));
    DS_Cliente.setTable(&Cliente);
    DS_Cliente.setAutoEdit(false);
    ClienteNascimento.setNeverAfterToday(true); // a borrower born in 1945 types 45
    Livro.setIndexName(QStringLiteral("Ititulo"));
    Livro.setBeforeDelete([this](dataset::Table&) { LivroBeforeDelete(); });
    dsLIVRO.setTable(&Livro);
    dsLIVRO.setAutoEdit(false);
    Autor.setIndexName(QStringLiteral("Iautor"));
    Autor.setBeforeDelete([this](dataset::Table&) { AutorBeforeDelete(); });
    dsAUTOR.setTable(&Autor);
    dsAUTOR.setAutoEdit(false);
    Estilo.setIndexName(QStringLiteral("Iestilo"));
    Estilo.setBeforeDelete([this](dataset::Table&) { EstiloBeforeDelete(); });
    dsESTILO.setTable(&Estilo);
    dsESTILO.setAutoEdit(false);
    Retirada.setIndexName(QStringLiteral("inome"));
    // The two handlers work as a pair: the second refuses to run without the codes that the first
    // one left.
    Retirada.setBeforePost([this](dataset::Table&) { RetiradaBeforePost(); });
    Retirada.setAfterPost([this](dataset::Table&) { RetiradaAfterPost(); });
    dsRETIRADA.setTable(&Retirada);
    dsRETIRADA.setAutoEdit(false);
    // A second, read-only view of the books' file. It follows the current loan through Clivro, so
    // showing a loan's book doesn't move Livro itself. ClienteP does the same for the borrower.
    LivroP.setFileName(Livro.fileName());
    LivroP.setReadOnly(true);
    LivroP.setIndexName(QStringLiteral("icodigo"));
    LivroP.setMasterSource(&dsRETIRADA, {QStringLiteral("Clivro")});
    dsLIVROP.setTable(&LivroP);
    dsLIVROP.setAutoEdit(false);
    ClienteP.setFileName(Cliente.fileName());
    ClienteP.setReadOnly(true);
    ClienteP.setIndexFieldNames({QStringLiteral("Ccodigo")});
    ClienteP.setMasterSource(&dsRETIRADA, {QStringLiteral("CCliente")});
    dsCLIENTEP.setTable(&ClienteP);
    dsCLIENTEP.setAutoEdit(true);

    // All eight tables share one folder and one database object, which lets a transaction span
    // several of them, as in resetCounters. Both must be set before the tables are opened below.
    for (dataset::Table* table : std::initializer_list<dataset::Table*>{&Biblioteca, &Cliente, &Livro, &Autor, &Estilo, &Retirada, &LivroP, &ClienteP}) {
        table->setDirectory(m_dataDirectory);
        table->setDatabase(&m_database);
    }

    DataModuloCreate();
}

// Leaves out LivroP and ClienteP, which show files that Livro and Cliente already stand for.
std::array<dataset::Table*, 6> TDataModulo::TabelasPrincipais()
{
    return {&Biblioteca, &Cliente, &Livro, &Autor, &Estilo, &Retirada};
}

void TDataModulo::closeMainTables()
{
    for (dataset::Table* table : TabelasPrincipais())
        table->close();
}

void TDataModulo::openMainTables()
{
    for (dataset::Table* table : TabelasPrincipais())
        table->open();
}

// Returns only the views it closed itself, so a caller can reopen just those and leave alone the
// ones that were closed before.
std::vector<dataset::Table*> TDataModulo::closeOpenViews()
{
    std::vector<dataset::Table*> closed;
    for (dataset::Table* view : {&LivroP, &ClienteP}) {
        if (view->active()) {
            view->close();
            closed.push_back(view);
        }
    }
    return closed;
}

// Tries the named files in another folder without touching the module's own tables: each is opened
// through a temporary table with the same name and index. An error from open goes to the caller
// and ends the check; names that belong to no main table are passed over.
void TDataModulo::checkTableFiles(const QString& directory, const QStringList& fileNames)
{
    for (const dataset::Table* table : TabelasPrincipais()) {
        if (!fileNames.contains(table->fileName()))
            continue;
        MainTable probe(table->name());
        probe.setDirectory(directory);
        probe.setIndexName(table->indexName());
        probe.open();
    }
}

void TDataModulo::resetCounters()
{
    // Pending edits are settled before the transaction starts, so an old counter held in one can't
    // be posted over the zeros afterwards.
    Cliente.settle();
    Livro.settle();
    dataset::Transaction both(m_database);
    Cliente.assignToAll(QStringLiteral("Contador"), 0);
    Livro.assignToAll(QStringLiteral("Contador"), 0);
    // Reached only when both tables have been reset, so an error in the second leaves the first
    // uncommitted.
    both.commit();
    Cliente.last();
    Livro.last();
}

// The first table that cannot be opened stops the opening: it and the later
// ones stay closed, the earlier ones stay open, and the module is usable.
void TDataModulo::DataModuloCreate()
{
    dataset::guarded([this] { openMainTables(); });
}

void TDataModulo::RetiradaBeforePost()
{
    // Drops a pair left by an earlier post that passed the checks but failed before its second
    // half.
    m_verifiedLoan.reset();
    // Both codes are read before either table moves. The braces below evaluate from left to right,
    // so a loan lacking both gets the notice about the book.
    const LoanParty book = bookOf(*this);
    const LoanParty borrower = borrowerOf(*this);
    // The checks that move nothing come before the first move.
    const VerifiedLoan loan{namedCode(book), namedCode(borrower)};
    if (!bringOnto(book, loan.book))
        refuseLoan(book.unknownNotice.arg(RetiradaClivro.asString()));
    if (!bringOnto(borrower, loan.borrower))
        refuseLoan(borrower.unknownNotice.arg(RetiradaCCliente.asString()));
    // The book as stored now: another copy of the program may have lent it
    // since it was listed. The post's transaction keeps it so until the end.
    Livro.reread();
    if (LivroRetirada.asBoolean())
        refuseLoan(QStringLiteral("Este livro já está emprestado."));

    // Title and name are copied from the records on which the two tables now stand, so this must
    // follow both moves.
    RetiradaRetirada.setValue(true);
    RetiradaTitulo.setValue(LivroTtulo.asString());
    RetiradaNome.setValue(ClienteNome.asString());
    // Stored last, so a refusal above leaves no pair behind.
    m_verifiedLoan = loan;
}

void TDataModulo::RetiradaAfterPost()
{
    if (!m_verifiedLoan)
        throw dataset::DatabaseError(QStringLiteral("Retirada: no verified book and borrower for the posted loan"));
    // Takes the pair and clears it in one step, so one check serves one post.
    const VerifiedLoan loan = *std::exchange(m_verifiedLoan, std::nullopt);

    // A window that follows the loan table may have moved Livro or Cliente since the checks.
    const LoanParty book = bookOf(*this);
    if (!bringOnto(book, loan.book))
        throw dataset::DatabaseError(book.lostError.arg(loan.book));
    // Counted from the stored values: a pending edit joined here may have
    // been read before another copy of the program counted a loan.
    Livro.edit();
    Livro.reread();
    LivroRetirada.setValue(true);
    // If the edit had read 4 and another copy has since stored 5, the reread brings 5 and 6 is
    // written; without it 5 would be written again and a loan lost from the count.
    LivroContador.setValue(LivroContador.asInteger() + 1);
    Livro.post();

    const LoanParty borrower = borrowerOf(*this);
    if (!bringOnto(borrower, loan.borrower))
        throw dataset::DatabaseError(borrower.lostError.arg(loan.borrower));
    // The same order as for the book: edit first, then reread, as the fresh value must land in the
    // edit that is posted.
    Cliente.edit();
    Cliente.reread();
    ClienteContador.setValue(ClienteContador.asInteger() + 1);
    Cliente.post();
}

// Like the two handlers below, it only asks: returning lets the deletion go on, and the Abort
// stops it.
void TDataModulo::AutorBeforeDelete()
{
    confirmDeletion();
}

void TDataModulo::EstiloBeforeDelete()
{
    confirmDeletion();
}

void TDataModulo::LivroBeforeDelete()
{
    confirmDeletion();
}

#pragma once

#include "MainTable.h"

#include <dataset/DataSource.h>
#include <dataset/Database.h>
#include <dataset/Field.h>
#include <dataset/Table.h>

#include <QObject>
#include <QString>

#include <array>
#include <optional>

// The one place where the program's data lives: every table and view, their
// data sources and persistent fields, and the rules bound to the tables'
// events. Every window works on the one instance, so each table has one cursor.
class TDataModulo : public QObject {
    Q_OBJECT

    // The one connection on the data folder; it outlives every table on it.
    dataset::Database m_database;

public:
    // Remembers the current directory as the data directory and opens
    // TabelasPrincipais from it.
    explicit TDataModulo(QObject* parent = nullptr);

    // Absolute; every table is opened from here, also after the current
    // directory has changed.
    const QString& dataDirectory() const { return m_dataDirectory; }

    // The connection every table and view of the module is open on; a
    // dataset::Transaction on it spans every table file.
    dataset::Database& database() { return m_database; }

    // Biblioteca, Cliente, Livro, Autor, Estilo, Retirada, in this order.
    std::array<dataset::Table*, 6> TabelasPrincipais();

    // Before a loan is posted: brings Livro and Cliente onto the book and the
    // borrower that the loan names, then marks the loan and copies the title
    // and the name. A loan that names no existing book or borrower, or a book
    // that the stored record shows on loan already, is refused with a notice,
    // and nothing is changed.
    void RetiradaBeforePost();
    // After a loan is posted: marks the book as on loan and counts the loan
    // for the book and the borrower that RetiradaBeforePost verified. Both
    // run inside the loan's transaction: a failure here takes the loan back.
    void RetiradaAfterPost();
    // Each asks "Confirma Exclusão?"; anything but OK aborts the deletion.
    void AutorBeforeDelete();
    void EstiloBeforeDelete();
    void LivroBeforeDelete();

    MainTable Biblioteca;
    dataset::DataSource DS_Biblioteca;
    MainTable Cliente;
    dataset::DataSource DS_Cliente;
    MainTable Livro;
    dataset::DataSource dsLIVRO;
    MainTable Autor;
    dataset::DataSource dsAUTOR;
    MainTable Estilo;
    dataset::DataSource dsESTILO;
    MainTable Retirada;
    dataset::DataSource dsRETIRADA;
    dataset::Table LivroP;
    dataset::DataSource dsLIVROP;
    dataset::Table ClienteP;
    dataset::DataSource dsCLIENTEP;

    dataset::Field& BibliotecaNome;
    dataset::Field& BibliotecaEndereco;
    dataset::Field& BibliotecaBairro;
    dataset::Field& BibliotecaCidade;
    dataset::Field& BibliotecaUF;
    dataset::Field& BibliotecaCEP;

    dataset::Field& ClienteNome;
    dataset::Field& ClienteEndereco;
    dataset::Field& ClienteBairro;
    dataset::Field& ClienteCidade;
    dataset::Field& ClienteUF;
    dataset::Field& ClienteCep;
    dataset::Field& ClienteNascimento;
    dataset::Field& ClienteCadastro;
    dataset::Field& ClienteTelefone;
    dataset::Field& ClienteFax;
    dataset::Field& ClienteCGC;
    dataset::Field& ClienteEmail;
    dataset::Field& ClienteCcodigo;
    dataset::Field& ClienteContador;

    dataset::Field& LivroCAutor;
    dataset::Field& LivroTtulo;
    dataset::Field& LivroCEstilo;
    dataset::Field& LivroAquisicao;
    dataset::Field& LivroLocalizacao;
    dataset::Field& LivroComentarios;
    dataset::Field& LivroCodigo;
    dataset::Field& LivroRetirada;
    dataset::Field& LivroNomeAutor;
    dataset::Field& LivroNomeEstilo;
    dataset::Field& LivroContador;
    dataset::Field& LivroTradutor;
    dataset::Field& LivroEditora;

    dataset::Field& AutorCodigo;
    dataset::Field& AutorAutor;

    dataset::Field& EstiloEstilo;
    dataset::Field& EstiloCodigo;

    dataset::Field& RetiradaCCliente;
    dataset::Field& RetiradaCautor;
    dataset::Field& RetiradaClivro;
    dataset::Field& RetiradaDataRetirada;
    dataset::Field& RetiradaDataEntrega;
    dataset::Field& RetiradaValor;
    dataset::Field& RetiradaRetirada;
    dataset::Field& RetiradaTitulo;
    dataset::Field& RetiradaNome;

private:
    // The codes that RetiradaBeforePost verified, for RetiradaAfterPost.
    struct VerifiedLoan {
        int book = 0;
        int borrower = 0;
    };

    void DataModuloCreate();

    QString m_dataDirectory;
    std::optional<VerifiedLoan> m_verifiedLoan;
};

// The data module of the running program; set by whoever creates it.
extern TDataModulo* DataModulo;

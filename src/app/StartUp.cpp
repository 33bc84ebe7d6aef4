#include "StartUp.h"

#include <data/DataModuloForm.h>
#include <records/BuscaCliente.h>
#include <records/BuscaCliente2.h>
#include <records/BuscaTitulo.h>
#include <records/BuscaTitulo2.h>
#include <reports/RClienteFreq.h>
#include <reports/RCliente.h>
#include <reports/REstilo.h>
#include <reports/RLivro.h>
#include <reports/RLivroL.h>
#include <reports/Rautor.h>
#include <reports/ReportHostForm.h>
#include <reports/Rbiblioteca.h>
#include <reports/Rretirada.h>
#include <reports/rMaisRetirado.h>
#include <forms/FormLayout.h>
#include <shell/Principal.h>
#include <shell/Sobre.h>
#include <shell/Splash.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QProgressBar>

template <typename T>
void StartUp::create(T*& global, int barPosition)
{
    auto object = std::make_unique<T>();
    global = object.get();
    m_owned.push_back({std::move(object), [&global] { global = nullptr; }});
    stepBar(barPosition);
}

template <typename T>
void StartUp::createDialog(T*& global, int barPosition)
{
    global = new T(PrincipalForm);
    m_owned.push_back({nullptr, [&global] { global = nullptr; }});
    stepBar(barPosition);
}

void StartUp::stepBar(int barPosition)
{
    if (barPosition > 0) {
        SplashForm->PB1->setValue(barPosition);
        SplashForm->PB1->repaint();
    }
}

StartUp::StartUp()
{
    // The title is the application's name: Qt would add a display name to
    // every window's caption. Message boxes take their caption from it.
    QCoreApplication::setApplicationName(QStringLiteral("Tomaril"));
    setApplicationHelpFile(QStringLiteral("tomaril.hlp"));
    forms::useWindowFont();
    // The platform's own buttons and dialogs as a Brazilian system shows
    // them; without the file they stay in English.
    if (m_platformTexts.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_platformTexts);

    // Not created like the others: it must not become the main window, and
    // it owns itself until the main window closes it.
    SplashForm = new TSplashForm;
    SplashForm->show();
    SplashForm->repaint();
    QCoreApplication::processEvents();

    // The long-lived objects in their fixed order, each with its place on the
    // splash screen's bar; the data module comes last and opens the tables.
    create(PrincipalForm);
    createDialog(BuscaCliente2Form, 2);
    createDialog(BuscaTitulo2Form, 3);
    createDialog(BuscaClienteForm, 4);
    createDialog(BuscaTituloForm, 5);
    create(RbibliotecaForm, 6);
    create(RAutorForm, 7);
    create(REstilosForm, 8);
    create(RLivroLForm, 9);
    create(RRetiradaForm, 10);
    create(RMaisRetiradoForm, 11);
    create(RClientesFreqForm, 12);
    createDialog(SobreForm, 13);
    create(RClienteForm, 14);
    create(RLivroForm, 15);
    create(DataModulo, 17);
    reports::bindToDataModule();
}

// In the order of creation: the windows go before the data module they show.
StartUp::~StartUp()
{
    delete SplashForm; // only when the main window never showed
    SplashForm = nullptr;
    for (Owned& owned : m_owned) {
        owned.forget();
        owned.object.reset();
    }
}

int StartUp::run()
{
    PrincipalForm->showMaximized();
    return QApplication::exec();
}

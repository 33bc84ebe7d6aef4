// The main window's backup, restore and counter-reset commands: each greys
// only its own control while its dialog is shown, and every way of closing
// the dialog gives it back.
#include "MaintenanceFixture.h"

#include <maintenance/Backup.h>
#include <maintenance/Reinicializa.h>
#include <maintenance/Restore.h>
#include <shell/Principal.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using maintenance::Fixture;

// Works with the real main window and the three dialogs. A command doesn't return until its dialog
// is closed, so the look at the controls and the closing are scheduled before the command is
// given.
class CommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        m_window = std::make_unique<TPrincipalForm>();
        // The program's global form pointers are set to the forms owned by this test, and all of
        // them are in place before a command can run.
        PrincipalForm = m_window.get();
        m_backup = std::make_unique<TBackupForm>();
        BackupForm = m_backup.get();
        m_restore = std::make_unique<TRestoreForm>();
        RestoreForm = m_restore.get();
        m_reset = std::make_unique<TReinicializaForm>();
        ReinicializaForm = m_reset.get();
        m_window->show();
    }

    void cleanup()
    {
        // Cleared before the forms are destroyed, so that no global points to a deleted form at
        // any moment of the teardown.
        BackupForm = nullptr;
        RestoreForm = nullptr;
        ReinicializaForm = nullptr;
        PrincipalForm = nullptr;
        m_reset.reset();
        m_restore.reset();
        m_backup.reset();
        m_window.reset();
        m_fixture.reset();
    }

    void greysOnlyItsOwnControl_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("greyed");
        QTest::addColumn<QString>("closeBy");
        // The control that is greyed need not be the one used: the menu item Backup1 greys the
        // tool button, whereas Reinicializa1 greys itself.
        QTest::newRow("Backup1") << "Backup1" << "BackupForm" << "ToolbarButton978" << "BitBtn2";
        QTest::newRow("ToolbarButton978") << "ToolbarButton978" << "BackupForm" << "ToolbarButton978" << "close box";
        QTest::newRow("Restore1") << "Restore1" << "RestoreForm" << "ToolbarButton979" << "close box";
        QTest::newRow("ToolbarButton979") << "ToolbarButton979" << "RestoreForm" << "ToolbarButton979" << "BitBtn2";
        QTest::newRow("Reinicializa1 by Cancela") << "Reinicializa1" << "ReinicializaForm" << "Reinicializa1" << "BitBtn2";
        QTest::newRow("Reinicializa1 by close box") << "Reinicializa1" << "ReinicializaForm" << "Reinicializa1" << "close box";
    }

    void greysOnlyItsOwnControl()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        QFETCH(QString, greyed);
        QFETCH(QString, closeBy);
        QStringList disabledMeanwhile;
        QString shown;
        // A timer of 0 ms fires as soon as an event loop runs, which here is the one of the open
        // dialog. The captured locals are still alive then, because this function is waiting
        // inside the command.
        QTimer::singleShot(0, this, [&] {
            // Has to be read before the dialog is closed, since closing it enables the control
            // again.
            disabledMeanwhile = disabledControls();
            QWidget* modal = QApplication::activeModalWidget();
            shown = modal ? modal->objectName() : QString();
            // With no dialog there is nothing to close; `shown` stays empty and the comparison
            // below reports it.
            if (!modal)
                return;
            if (closeBy == "close box")
                modal->close();
            else
                modal->findChild<QPushButton*>(closeBy)->click();
        });
        // The search goes by type as well as by name, so a tool button's name finds no action and
        // falls through to the click.
        if (auto* action = m_window->findChild<QAction*>(command))
            action->trigger();
        else
            m_window->findChild<QToolButton*>(command)->click();
        QCOMPARE(shown, dialog);
        QCOMPARE(disabledMeanwhile, QStringList{greyed});
        QCOMPARE(disabledControls(), QStringList());
    }

private:
    // Looks at all five controls in a fixed order, so comparing with a list of one name also
    // proves that the other four stayed enabled.
    QStringList disabledControls() const
    {
        QStringList disabled;
        for (const char* name : {"Backup1", "Restore1", "Reinicializa1"})
            if (!m_window->findChild<QAction*>(QLatin1String(name))->isEnabled())
                disabled << QLatin1String(name);
        for (const char* name : {"ToolbarButton978", "ToolbarButton979"})
            if (!m_window->findChild<QToolButton*>(QLatin1String(name))->isEnabled())
                disabled << QLatin1String(name);
        return disabled;
    }

    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<TPrincipalForm> m_window;
    std::unique_ptr<TBackupForm> m_backup;
    std::unique_ptr<TRestoreForm> m_restore;
    std::unique_ptr<TReinicializaForm> m_reset;
};

TOMARIL_TEST_MAIN(CommandsTest)
#include "tst_commands.moc"

#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;

namespace app {

class StatusBar;

// The main window: a maximized frame with the menu of commands, an empty
// client area and a status bar with the date, a running clock and a usage
// hint. It owns every window its commands create.
class TPrincipal : public QMainWindow {
    Q_OBJECT

public:
    explicit TPrincipal(QWidget* parent = nullptr);

    QMenuBar* MainMenu1;
    QAction* AbrirRelatrio1;
    QMenu* Ferramentas1;
    QAction* Calendrio1;
    QAction* Calculadora1;
    QAction* PesquisarArquivo1; // the archive search window
    QAction* Produtos1;
    QAction* Sobre1;
    QAction* Sair1;
    StatusBar* StatusBar1;
    QTimer* Timer1;
    QFileDialog* AbreRelatorio;
    QMdiArea* ClientArea;

    // The status-bar panels.
    enum Panel { DatePanel = 0, TimePanel = 1, HintPanel = 2 };

public slots:
    void visualizarelatorios();
    void FormShow();
    void FormActivate();
    void Timer1Timer();
    void AbrirRelatrio1Click();
    void Calendrio1Click();
    void Calculadora1Click();
    void PesquisarArquivo1Click();
    void Produtos1Click();
    void Sobre1Click();
    void Sair1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Saved-report files dropped on the window open as the open command
    // opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenu();
    void CreateStatusBar();
    void CreateOpenDialog();
    void ShowTime();
    QAction* AddCommand(QWidget* menu, const char* name, const QString& caption, QKeySequence shortcut,
                        void (TPrincipal::*handler)());
    template <typename Window> void ShowModal(QPointer<Window>& reference);
};

// The program's main window.
inline QPointer<TPrincipal> Principal;

} // namespace app

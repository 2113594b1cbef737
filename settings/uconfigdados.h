#pragma once
// Tfrmconfigdados ("Configurações"): the one settings window of the
// workstation and the company. Top tabs in `pgc`: "Identificação do
// emitente", "Configurações gerais" (`pgcconfiggeral`), "Tabelas auxiliares"
// (`pgctabelas`), "Banco de dados". Each tab is a SettingsPage; a tab that
// another part of the program builds is plugged in with InstalarPagina and
// stays empty until then.
#include "core/ui/EditorFrame.h"

#include <QString>

#include <functional>
#include <map>

class QLabel;
class QTabWidget;
class SettingsPage;

// The start-up's: the sales screen's key 8 opens this window, and the
// transmission settings file "confnf.xml" is made with its defaults when it
// is missing.
void InstalarConfiguracoes();

class Tfrmconfigdados : public EditorFrame {
    Q_OBJECT
public:
    explicit Tfrmconfigdados(QWidget* parent = nullptr);
    ~Tfrmconfigdados() override;

    // Opens the window modally after checking right 800; refused, the
    // message and no window. (The sales screen's key 8 opens it and then
    // retitles itself.)
    static void Abrir();

    // Plugs a tab built elsewhere in by its objectName (tsetiquetas,
    // tsetapas, tscartoes, tspix, ...): every window made afterwards holds it
    // (an empty factory takes it out again).
    using PageFactory = std::function<SettingsPage*(Tfrmconfigdados& form)>;
    static void InstalarPagina(const QString& aba, PageFactory factory);

    // The first activation's part (flag `entrou`): the label fields seeded,
    // the shared rows read again, the identity tab loaded, `edtfantasia`
    // focused. Runs once per window.
    void FormActivate();
    // Where a tab's save leads (the navigation chain); the database tab's
    // save closes the window.
    void DepoisDeSalvar(const QString& aba);

    // Shows a tab (top or inner) by objectName; false when there is none.
    bool MostrarAba(const QString& aba);
    // The objectName of the tab shown, innermost first.
    QString AbaAtual() const;
    SettingsPage* Pagina(const QString& aba) const;

    QTabWidget* pgc;
    QTabWidget* pgcconfiggeral;
    QTabWidget* pgctabelas;
    QTabWidget* pgintegracoes;
    QLabel* lbtitulo;

    bool entrou = false;
    bool novo_modelo = false;
    bool novocomplemento = false;
    bool novo_usuario = false;
    bool nova_etiqueta = false;
    bool nova_forma = false;
    bool novo_dep = false;
    bool novo_status = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* pagina(const QString& aba, QTabWidget* dono, const QString& titulo);
    std::map<QString, QWidget*> abas_;
};

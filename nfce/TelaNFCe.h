#pragma once
// What the routines that settle notes show while they wait on the tax
// authority: the wait notice Tfrmaviso, and the sales window's title label
// `NFCe_Titulo` with its panel `painel_titulo`, whose caption and colours
// tell of a long pass and come back afterwards.
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QWidget;
class Tfrmaviso;

// The wait notice with two lines, shown at once and closed when it goes
// out of scope (or by fechar()).
class AvisoNFCe {
public:
    AvisoNFCe(const QString& linha1, const QString& linha2);
    ~AvisoNFCe();
    AvisoNFCe(const AvisoNFCe&) = delete;
    AvisoNFCe& operator=(const AvisoNFCe&) = delete;
    void fechar();

private:
    QPointer<Tfrmaviso> aviso_;
};

// The title and its panel: the sales window's by default (none without the
// window); a test installs its own widgets, std::nullopt goes back to the
// window's.
struct TituloNFCe {
    QLabel* titulo = nullptr; // NFCe_Titulo
    QWidget* painel = nullptr; // painel_titulo
};
TituloNFCe TelaTituloNFCe();
void DefinirTelaTituloNFCe(std::optional<TituloNFCe> tela);

// Keeps the title's caption and the colours of the title and its panel while
// it lives; the destructor brings them back and processes pending events.
class TituloNFCeGuardado {
public:
    TituloNFCeGuardado();
    ~TituloNFCeGuardado();
    TituloNFCeGuardado(const TituloNFCeGuardado&) = delete;
    TituloNFCeGuardado& operator=(const TituloNFCeGuardado&) = delete;

    // A new caption, repainted at once (pending events are processed).
    void legenda(const QString& texto);
    // The title's text in yellow on a red panel.
    void alerta();

private:
    QPointer<QLabel> titulo_;
    QPointer<QWidget> painel_;
    QString texto_, estiloTitulo_, estiloPainel_;
};

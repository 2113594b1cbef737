/*
 * Shows the waits on the tax authority in a notice window and in the sales window's title. Both
 * classes work by lifetime: the constructor shows or saves, the destructor closes or restores.
 * Their guarded pointers turn null if a widget is destroyed in between, which is why each use
 * tests them first.
 */
#include "nfce/TelaNFCe.h"

#include "core/ui/ModalDialogs.h"
#include "core/ui/uaviso.h"
#include "pos/uprinc.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

namespace {

std::optional<TituloNFCe> telaInstalada;

} // namespace

AvisoNFCe::AvisoNFCe(const QString& linha1, const QString& linha2) : aviso_(new Tfrmaviso(ModalDialogs::mainWindow()))
{
    aviso_->Aviso->setText(linha1);
    aviso_->avisar->setText(linha2);
    aviso_->mostrar();
}

AvisoNFCe::~AvisoNFCe() { fechar(); }

void AvisoNFCe::fechar()
{
    if (aviso_)
        aviso_->close();
    // Cleared so that the destructor does nothing after an explicit fechar().
    aviso_.clear();
}

TituloNFCe TelaTituloNFCe()
{
    // An installed pair wins even when its pointers are null, which leaves the title without
    // widgets.
    if (telaInstalada)
        return *telaInstalada;
    if (Tfrmprinc* f = frmprinc())
        return {f->NFCe_Titulo, f->painel_titulo};
    return {};
}

void DefinirTelaTituloNFCe(std::optional<TituloNFCe> tela) { telaInstalada = tela; }

TituloNFCeGuardado::TituloNFCeGuardado()
{
    const TituloNFCe tela = TelaTituloNFCe();
    titulo_ = tela.titulo;
    painel_ = tela.painel;
    if (titulo_) {
        texto_ = titulo_->text();
        estiloTitulo_ = titulo_->styleSheet();
    }
    if (painel_)
        estiloPainel_ = painel_->styleSheet();
}

TituloNFCeGuardado::~TituloNFCeGuardado()
{
    if (titulo_) {
        titulo_->setText(texto_);
        titulo_->setStyleSheet(estiloTitulo_);
        titulo_->repaint();
    }
    if (painel_)
        painel_->setStyleSheet(estiloPainel_);
    QCoreApplication::processEvents();
}

void TituloNFCeGuardado::legenda(const QString& texto)
{
    if (!titulo_)
        return;
    titulo_->setText(texto);
    titulo_->repaint();
    // Lets the window redraw during a long pass; other handlers can run inside this call.
    QCoreApplication::processEvents();
}

void TituloNFCeGuardado::alerta()
{
    if (titulo_)
        titulo_->setStyleSheet(QStringLiteral("color: yellow"));
    // A bare rule would also reach the panel's child widgets, so a named panel is styled through a
    // #name selector that matches it alone.
    if (painel_)
        painel_->setStyleSheet(painel_->objectName().isEmpty()
                                   ? QStringLiteral("background: red")
                                   : QStringLiteral("#%1 { background: red; }").arg(painel_->objectName()));
}

/*
 * Searches the network for servers while a notice names the address being queried, then returns
 * one of them. Finding none gives an empty string, a single one is returned without asking, and
 * several are offered in a list.
 */
#include "core/ui/ProcuraServidor.h"

#include "core/ui/ModalDialogs.h"
#include "core/ui/uaviso.h"
#include "core/ui/uselecionabd.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

QString ProcuraServidor(bool exigeBanco) { return ProcuraServidor(exigeBanco, ServerScanOptions::doPrograma()); }

QString ProcuraServidor(bool exigeBanco, ServerScanOptions opcoes)
{
    // The notice deletes itself on closing; the guarded pointer then turns null, hence the checks
    // before each later use.
    QPointer<Tfrmaviso> aviso = new Tfrmaviso(ModalDialogs::mainWindow());
    aviso->Aviso->setText(QStringLiteral("Examinando computadores na rede..."));
    aviso->avisar->setText(QStringLiteral("Aguarde !!!"));
    aviso->mostrar();
    opcoes.consultando = [&aviso](const QString& endereco) {
        if (aviso) {
            aviso->avisar1->setText(QStringLiteral("Consultando IP ") + endereco);
            aviso->avisar1->repaint();
        }
        // Keeps the windows responding between addresses, which also means the notice can close
        // during the search.
        QCoreApplication::processEvents();
    };
    const QStringList encontrados = ProcuraServidores(exigeBanco, opcoes);
    if (aviso)
        aviso->close(); // releases itself

    if (encontrados.isEmpty())
        return {};
    if (encontrados.size() == 1)
        return encontrados.front();
    Tfrmselecionabd picker(ModalDialogs::mainWindow());
    picker.lista->addItems(encontrados);
    // The result code is not used; the answer is whatever the picker holds in servidor.
    ModalDialogs::exec(picker, encontrados);
    return picker.servidor;
}

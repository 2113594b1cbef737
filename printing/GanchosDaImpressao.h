#pragma once
// The hooks of `printing`: the terminal it prints for (TerminalImpressao.h,
// filled through `TerminalImpressao::InstalarFonte`), the printer's notice
// and question, the preview without a printer and the label printer's port.
// Each is filled by its `Instalar…`, only from ProgramStartup (tests install
// fakes); the headers that use them include this one.
#include "core/Ganchos.h"

#include <QString>
#include <QStringList>

#include <functional>

// The label printer's printer name (the label settings install it; empty
// when none is chosen).
void InstalarPortaEtiquetadora(std::function<QString()> porta);

// How a printer that cannot be reached is told to the operator (the UI
// installs the message box; without it nothing is shown).
void InstalarAvisoImpressora(std::function<void(const QString& texto)> aviso);

// How a document is shown when this workstation has no receipt printer set
// (an empty port): its lines as plain text, in a preview the UI installs
// (which says where to set the printer). Without it the job is sent and
// fails as a printer not found. The drawer and the cut do nothing then.
void InstalarPreviewSemImpressora(std::function<void(const QStringList& linhas)> preview);

// The confirmation question of the copies (the UI installs MostraAlerta as a
// question); without one nothing is asked and nothing printed.
void InstalarPerguntaImpressao(std::function<bool(const QString& pergunta)> pergunta);

ListaDeGanchos GanchosDoTerminalImpressao();
ListaDeGanchos GanchosDaImpressaoDeTexto();
ListaDeGanchos GanchosDosDocumentosVenda();

// All of them.
ListaDeGanchos GanchosDaImpressao();
